// The player client over the platform player, on the manual clock, with
// the MP3 tone fixture.
#include "capture/audio/AudioPlayerClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/audio/AudioPlayerDelegate.h"
#include "capture/model/AudioSource.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AudioOutput.h"
#include "CaptureTestSupport.h"
#include "support/SettleMainQueue.h"
#include "support/CloseAlerts.h"

namespace kelvo {
namespace {

// Collects what the client reports: each position it reports on a tick, in order, and a count of
// finishes. The tests read these after moving the manual clock.
struct Heard : AudioPlayerDelegate {
  std::vector<double> positions;
  int finished = 0;
  void audioPlayerDuration(const std::shared_ptr<AudioSource>&, double d) override { positions.push_back(d); }
  void audioPlayerFinish(const std::shared_ptr<AudioSource>&) override { ++finished; }
};

// Opens from the tone MP3 on disk with a length of 99 that the client should not keep. A good open
// replaces it with the measured 3.5 s, and a failed open leaves it at 99.
std::shared_ptr<AudioSource> toneClip() {
  auto clip = std::make_shared<AudioSource>();
  clip->setLocalURL(testing::toneMp3Path());
  clip->setDuration(99);  // a length the server got wrong
  return clip;
}

class AudioPlayerClientTest : public ::testing::Test {
 protected:
  // The manual clock goes in before the client is made, so the client's timer only fires on
  // advance(). Clearing the shared output means the frame count later covers only this test's
  // playback.
  void SetUp() override {
    installManualClock();
    AVAudioSession::sharedInstance()->output()->clear();
    client = std::make_shared<AudioPlayerClient>();
    client->setDelegate(heard);
  }
  // The player's alerts close and its ticks end with the test.
  void TearDown() override {
    client.reset();
    testing::closeOpenAlerts();
    testing::settleMainQueue();
  }
  // Moves the main run loop's manual clock forward, firing every timer and queued block that falls
  // due in that span.
  static void advance(double seconds) { RunLoop::main().advance(seconds); }

  std::shared_ptr<Heard> heard = std::make_shared<Heard>();
  std::shared_ptr<AudioPlayerClient> client;
};

TEST_F(AudioPlayerClientTest, PlaysTheClipReportingThePositionEveryTenthAndStopsAtItsEnd) {
  auto clip = toneClip();
  ASSERT_EQ(client->startWithSource(clip), clip);
  EXPECT_NEAR(clip->duration(), 3.5, 0.01) << "the measured length replaces the given one";
  EXPECT_EQ(client->status(), AudioPlayerClient::kPlaying);
  EXPECT_EQ(AVAudioSession::sharedInstance()->category(), AVAudioSessionCategoryPlayback);

  // Ticks fall every 0.1 s, so one second gives exactly ten reports: 0.1, 0.2, … 1.0.
  advance(1);
  ASSERT_EQ(heard->positions.size(), 10u);
  for (std::size_t i = 0; i < heard->positions.size(); ++i) EXPECT_NEAR(heard->positions[i], 0.1 * (i + 1), 1e-6);
  // Three more seconds reach 4 s, past the 3.5 s end. The finish is reported once, the status
  // becomes stopped, the position (duration()) returns to 0 and the timer stops.
  advance(3);
  EXPECT_EQ(heard->finished, 1);
  EXPECT_EQ(client->status(), AudioPlayerClient::kStopped);
  EXPECT_EQ(client->duration(), 0);
  EXPECT_FALSE(client->isTicking());
  auto output = AVAudioSession::sharedInstance()->output();
  // 3.5 s at 8000 frames per second is 28000 frames. Channel 0 of what was played should estimate
  // as the 440 Hz tone, within 2 Hz.
  EXPECT_EQ(output->frames(), 28000u);
  EXPECT_NEAR(testing::estimatedFrequency(testing::channelOf(output->samples(), output->channels(), 0), 8000), 440, 2);

  // Stopped, the player stays open: start plays again from the beginning.
  ASSERT_TRUE(client->start());
  advance(0.3);
  // A last position of 0.3 rather than 3.8 shows the restart began at 0 and the timer ticks again.
  EXPECT_NEAR(heard->positions.back(), 0.3, 1e-6);
}

// Each row runs on a new client with no delegate. It checks every step's return value in order,
// then the final status and duration(), which is read here as the play position.
TEST_F(AudioPlayerClientTest, StatusGates) {
  using Op = std::function<bool(AudioPlayerClient&)>;
  const Op open = [](AudioPlayerClient& c) { return c.startWithSource(toneClip()) != nullptr; };
  const Op start = [](AudioPlayerClient& c) { return c.start(); };
  const Op pause = [](AudioPlayerClient& c) { return c.pause(); };
  const Op resume = [](AudioPlayerClient& c) { return c.resume(); };
  const Op stop = [](AudioPlayerClient& c) { return c.stop(); };
  // 3.6 s lies past the 3.5 s clip, so this skip is refused. skipInside moves to 2 s.
  const Op skipPastEnd = [](AudioPlayerClient& c) { return c.skip(3.6); };
  const Op skipInside = [](AudioPlayerClient& c) { return c.skip(2); };
  struct Row {
    const char* name;
    std::vector<std::pair<Op, bool>> steps;
    std::uint64_t status;
    double position;
  };
  const std::vector<Row> rows = {
      {"two starts: the second yields nothing", {{open, true}, {open, false}}, AudioPlayerClient::kPlaying, 0},
      {"nothing to do when idle", {{start, false}, {pause, false}, {resume, false}, {stop, false}, {skipInside, false}},
       AudioPlayerClient::kIdle, 0},
      {"pause and resume", {{open, true}, {resume, false}, {pause, true}, {pause, false}, {resume, true}},
       AudioPlayerClient::kPlaying, 0},
      {"stop from pause goes back to the start", {{open, true}, {skipInside, true}, {pause, true}, {stop, true}},
       AudioPlayerClient::kStopped, 0},
      {"skip past the end keeps the position", {{open, true}, {skipInside, true}, {skipPastEnd, false}},
       AudioPlayerClient::kPlaying, 2},
      {"start only from stopped", {{open, true}, {start, false}, {stop, true}, {stop, false}, {start, true}},
       AudioPlayerClient::kPlaying, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto c = std::make_shared<AudioPlayerClient>();
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
      EXPECT_EQ(row.steps[i].first(*c), row.steps[i].second) << "step " << i;
    }
    EXPECT_EQ(c->status(), row.status);
    EXPECT_EQ(c->duration(), row.position);
  }
}

// Three pause/resume rounds must not leave extra timers behind. With one timer, 0.5 s gives
// exactly 5 reports, not 15 or 20.
TEST_F(AudioPlayerClientTest, OneTimerAcrossPausesAndSkipsMoveThePlayer) {
  auto clip = toneClip();
  ASSERT_NE(client->startWithSource(clip), nullptr);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(client->pause());
    EXPECT_FALSE(client->isTicking());
    ASSERT_TRUE(client->resume());
  }
  advance(0.5);
  EXPECT_EQ(heard->positions.size(), 5u);
  ASSERT_TRUE(client->skip(3));
  advance(0.2);
  // skip(3) moves the player itself, so 0.2 s later both the reported position and the player's
  // currentTime read 3.2.
  EXPECT_NEAR(heard->positions.back(), 3.2, 1e-6);
  EXPECT_NEAR(client->audioPlayer()->currentTime(), 3.2, 1e-6);
}

TEST_F(AudioPlayerClientTest, ClipsThatCannotPlay) {
  // Neither bytes nor a file: nothing, and no alert.
  EXPECT_EQ(client->startWithSource(std::make_shared<AudioSource>()), nullptr);
  EXPECT_TRUE(testing::openAlertTitles().empty());

  // The bytes win over the file, and bytes that are no MP3 fail to open.
  auto clip = toneClip();
  // Twelve bytes with a RIFF/WAVE header, set as data on a clip that also has the MP3 path. The
  // failure shows the bytes were used instead of the file.
  clip->setData(std::make_shared<const Bytes>(Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}));
  EXPECT_EQ(client->startWithSource(clip), nullptr);
  EXPECT_EQ(client->status(), AudioPlayerClient::kIdle);
  EXPECT_EQ(testing::openAlertTitles(), std::vector<std::string>{"播放音频失败"});
  EXPECT_FALSE(testing::openAlertMessages().front().empty()) << "the error's description";
  // The failed open leaves the given length of 99 untouched.
  EXPECT_EQ(clip->duration(), 99);
}

}  // namespace
}  // namespace kelvo
