// The recorder client over the platform recorder, on the manual clock, with
// the tone fixture as the microphone.
#include "capture/audio/AudioRecorderClient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "capture/audio/AudioRecorderDelegate.h"
#include "capture/model/AudioRecorder.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/media/AVAudioSession.h"
#include "CaptureTestSupport.h"
#include "support/SettleMainQueue.h"
#include "support/CloseAlerts.h"

namespace kelvo {
namespace {
namespace audio_recorder_client_test {

// Besides durations, finishes and errors, it returns true from answersAudioRecorderVolume, which
// opts in to per-tick loudness reports.
struct Heard : AudioRecorderDelegate {
  std::vector<double> durations;
  std::vector<float> volumes;
  int finished = 0;
  int errors = 0;
  void audioRecorderDuration(const std::shared_ptr<AudioRecorder>&, double d) override { durations.push_back(d); }
  void audioRecorderFinish(const std::shared_ptr<AudioRecorder>&) override { ++finished; }
  void audioRecorderError(const std::shared_ptr<AudioRecorder>&, const Error&) override { ++errors; }
  bool answersAudioRecorderVolume() const override { return true; }
  void audioRecorderVolume(const std::shared_ptr<AudioRecorder>&, float v) override { volumes.push_back(v); }
};

class AudioRecorderClientTest : public ::testing::Test {
 protected:
  // The manual clock comes first so the client's metering timer only runs on advance(). The tone
  // fixture stands as the microphone, making the loudness predictable.
  void SetUp() override {
    installManualClock();
    testing::useToneMicrophone();
    client = std::make_shared<AudioRecorderClient>();
    client->setDelegate(heard);
  }
  // The recorder's alerts close, and the ends of recordings cut short are
  // told, with the test.
  void TearDown() override {
    client.reset();
    testing::closeOpenAlerts();
    testing::settleMainQueue();
  }
  // Moves the main run loop's manual clock forward, firing due timers and queued blocks, including
  // the permission answer.
  static void advance(double seconds) { RunLoop::main().advance(seconds); }

  std::shared_ptr<Heard> heard = std::make_shared<Heard>();
  std::shared_ptr<AudioRecorderClient> client;
};

TEST_F(AudioRecorderClientTest, AskedStartRecordsTheMicrophoneReportingTimeAndLoudnessEveryTick) {
  std::shared_ptr<AudioRecorder> started;
  int answers = 0;
  // The callback form of start: the recorder arrives only after the session's record-permission
  // answer, which is queued on the main run loop.
  client->start("ABCDEFGH_1400000000", 180, [&](const std::shared_ptr<AudioRecorder>& r) {
    ++answers;
    started = r;
  });
  EXPECT_EQ(answers, 0) << "the permission answer comes later";
  // Advancing by zero runs what is already queued, which delivers the permission answer exactly
  // once.
  advance(0);
  ASSERT_EQ(answers, 1);
  ASSERT_NE(started, nullptr);
  // The file is named from the given name plus .caf, in the sandbox tmp folder. It records at
  // 11025 Hz in two channels, with the 180 s limit kept on the recorder.
  EXPECT_EQ(started->localURL(), Sandbox::tmpPath() + "/ABCDEFGH_1400000000.caf");
  EXPECT_EQ(started->sampleRate(), 11025.0f);
  EXPECT_EQ(started->numberOfChannels(), 2u);
  EXPECT_EQ(started->maxDuration(), 180);
  EXPECT_EQ(client->status(), AudioRecorderClient::kRecording);
  auto session = AVAudioSession::sharedInstance();
  EXPECT_EQ(session->category(), AVAudioSessionCategoryPlayAndRecord);
  EXPECT_TRUE(session->isActive());
  // Recording switches the shared session to play-and-record, makes it active and routes output to
  // the speaker (override value 1).
  EXPECT_EQ(session->overrideCategoryDefaultToSpeaker(), 1u);

  // 1.001 rather than 1 so that the tick falling at exactly 1.0 s is counted. Ticks every 0.05 s
  // give 20 reports, the last at 1 s.
  advance(1.001);
  ASSERT_EQ(heard->durations.size(), 20u);
  EXPECT_NEAR(heard->durations.back(), 1, 1e-6);
  ASSERT_EQ(heard->volumes.size(), 20u);
  // The tone's peak is half of full scale.
  for (float v : heard->volumes) EXPECT_NEAR(v, 0.5, 0.01);
  EXPECT_NEAR(started->duration(), 1, 1e-6);
}

// Each row runs on a new client without a delegate. It checks each step's return value in order,
// then the final status.
TEST_F(AudioRecorderClientTest, StatusGates) {
  using Op = std::function<bool(AudioRecorderClient&)>;
  const Op start = [](AudioRecorderClient& c) { return c.start("clip", 180) != nullptr; };
  const Op pause = [](AudioRecorderClient& c) { return c.pause(); };
  const Op resume = [](AudioRecorderClient& c) { return c.resume(); };
  const Op commit = [](AudioRecorderClient& c) { return c.commit(); };
  const Op reset = [](AudioRecorderClient& c) { return c.reset(); };
  struct Row {
    const char* name;
    std::vector<std::pair<Op, bool>> steps;
    std::uint64_t status;
  };
  const std::vector<Row> rows = {
      {"two starts: the second yields nothing", {{start, true}, {start, false}}, AudioRecorderClient::kRecording},
      {"pause then commit finishes", {{start, true}, {pause, true}, {commit, true}}, AudioRecorderClient::kFinished},
      {"nothing to do when idle", {{pause, false}, {resume, false}, {commit, false}}, AudioRecorderClient::kIdle},
      {"resume only when paused", {{start, true}, {resume, false}, {pause, true}, {pause, false}, {resume, true}},
       AudioRecorderClient::kRecording},
      {"finished takes no pause or second commit", {{start, true}, {commit, true}, {pause, false}, {commit, false}},
       AudioRecorderClient::kFinished},
      {"a start after finishing needs a reset", {{start, true}, {commit, true}, {start, false}, {reset, true}, {start, true}},
       AudioRecorderClient::kRecording},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto c = std::make_shared<AudioRecorderClient>();
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
      EXPECT_EQ(row.steps[i].first(*c), row.steps[i].second) << "step " << i;
    }
    EXPECT_EQ(c->status(), row.status);
  }
}

// Three pauses of 0.2 s each must neither add timers nor count toward the recorded length.
TEST_F(AudioRecorderClientTest, OneTimerRunsAcrossPausesAndAPausedRecordingCommitsComplete) {
  auto recorder = client->start("clip", 180);
  ASSERT_NE(recorder, nullptr);
  advance(0.5);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(client->pause());
    advance(0.2);
    ASSERT_TRUE(client->resume());
  }
  // Only the ticks after the pauses are counted, so the 20 below is one second's worth at 0.05 s.
  heard->durations.clear();
  advance(1.001);
  EXPECT_EQ(heard->durations.size(), 20u) << "one tick every 0.05 s, not more";
  ASSERT_TRUE(client->pause());
  ASSERT_TRUE(client->commit());
  EXPECT_FALSE(client->isMetering());
  EXPECT_EQ(client->status(), AudioRecorderClient::kFinished);
  // 0.5 + 1.001 s recorded; the paused 0.6 s are not in the file.
  auto bytes = Files::read(*recorder->localURL());
  ASSERT_TRUE(bytes.ok());
  // 1.501 s × 11025 Hz is 16548.5, so 16548 whole frames. At 4 bytes a frame, after 4096 leading
  // bytes, the file is 4096 + 66192 bytes.
  EXPECT_EQ(bytes->size(), 4096 + 16548u * 4);
  // The length is the recorder's, not the last tick's.
  EXPECT_NEAR(recorder->duration(), 1.501, 1e-6);
}

// 180 s is the maxDuration passed to start. Crossing it must stop recording with no call from the
// test.
TEST_F(AudioRecorderClientTest, TheLimitEndsTheRecordingAndTellsTheDelegate) {
  auto recorder = client->start("clip", 180);
  ASSERT_NE(recorder, nullptr);
  // 0.1 s short of the limit, so no finish yet. The next 0.2 s crosses it.
  advance(179.9);
  EXPECT_EQ(heard->finished, 0);
  advance(0.2);
  EXPECT_EQ(client->status(), AudioRecorderClient::kFinished);
  // At least one finish is required, not exactly one.
  EXPECT_GE(heard->finished, 1);
  // The platform ended it between two ticks: the length is the file's.
  EXPECT_NEAR(recorder->duration(), 180, 1e-3);
  EXPECT_FALSE(client->isMetering());
}

TEST_F(AudioRecorderClientTest, StartsThatYieldNothing) {
  auto session = AVAudioSession::sharedInstance();
  // Refused permission: nothing, and nothing recorded.
  session->setRecordPermissionAnswer(false);
  int answers = 0;
  // Starts non-null, so the null seen after the callback proves the callback was handed nullptr
  // rather than never assigning.
  std::shared_ptr<AudioRecorder> answer = std::make_shared<AudioRecorder>();
  client->start("refused", 180, [&](const std::shared_ptr<AudioRecorder>& r) {
    ++answers;
    answer = r;
  });
  advance(0);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(answer, nullptr);
  // Refusal must leave no file at the path that recordingPath gives for the name, and raise no
  // alert.
  EXPECT_FALSE(Files::exists(AudioRecorderClient::recordingPath("refused")));
  EXPECT_TRUE(testing::openAlertTitles().empty());

  // No microphone.
  session->setMicrophoneFile(std::nullopt);
  // With no microphone, start returns nothing at once, avaliable() reports false, and no alert is
  // shown.
  EXPECT_EQ(client->start("clip", 180), nullptr);
  EXPECT_FALSE(client->avaliable());
  EXPECT_TRUE(testing::openAlertTitles().empty());

  // A recorder that cannot be made: its folder is gone.
  testing::useToneMicrophone();
  const std::string tmp = Sandbox::tmpPath();
  // Replaces the tmp folder with a one-byte file of the same name, so the recorder cannot create
  // its file. That is the only case here that raises the alert.
  std::filesystem::remove_all(tmp);
  ASSERT_TRUE(Files::writeAtomically(tmp, Bytes{1}).ok());
  EXPECT_EQ(client->start("clip", 180), nullptr);
  EXPECT_EQ(client->status(), AudioRecorderClient::kIdle);
  EXPECT_EQ(testing::openAlertTitles(), std::vector<std::string>{"录音失败"});
  // The folder comes back for the tests that follow.
  std::filesystem::remove(tmp);
}

TEST_F(AudioRecorderClientTest, AnEmptyNameRecordsTheDefaultFileAndCancelDeletesItButResetDoesNot) {
  auto recorder = client->start("", 180);
  ASSERT_NE(recorder, nullptr);
  // An empty name falls back to a fixed default file name in tmp.
  EXPECT_EQ(recorder->localURL(), Sandbox::tmpPath() + "/kx_default_recorder.caf");
  advance(0.5);
  // cancel deletes the file and drops the client's recorder.
  ASSERT_TRUE(client->cancel());
  EXPECT_FALSE(Files::exists(*recorder->localURL()));
  EXPECT_EQ(client->recorder(), nullptr);
  // A further second checks that no finish arrives late from the cancelled recording's timer.
  advance(1);
  EXPECT_EQ(heard->finished, 0) << "a cancelled recording is not finished";

  auto kept = client->start("kept", 180);
  ASSERT_NE(kept, nullptr);
  advance(0.5);
  // Unlike cancel, reset returns to idle but keeps the recorded file on disk.
  ASSERT_TRUE(client->reset());
  EXPECT_TRUE(Files::exists(*kept->localURL()));
  EXPECT_EQ(client->status(), AudioRecorderClient::kIdle);
}

}  // namespace audio_recorder_client_test
}  // namespace
}  // namespace kelvo
