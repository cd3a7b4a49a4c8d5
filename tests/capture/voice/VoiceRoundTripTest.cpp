// A voice clip from the microphone to the loudspeaker, against the loopback
// fixture server on the manual clock: recorded on the recording panel,
// converted, uploaded and registered by the posting step, then downloaded
// and played by a player view.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "capture/audio/AudioConverter.h"
#include "capture/model/AudioSource.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/service/HttpUploadService.h"
#include "capture/voice/AudioPlayerManager.h"
#include "capture/voice/AudioPlayerViewController.h"
#include "capture/voice/RecordAudioViewController.h"
#include "foundation/queue/TaskQueue.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AudioOutput.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UIWindow.h"
#include "CaptureTestSupport.h"
#include "support/SettleNetwork.h"
#include "support/SettleEventStore.h"
#include "support/CloseAlerts.h"

namespace kelvo {
namespace {
namespace voice_round_trip_test {

using testing::Reply;

class PostingService : public HttpUploadService {
 public:
  using HttpUploadService::addUploadAudioTask;
};

class VoiceRoundTrip : public testing::CaptureOverLoopback {
 protected:
  void SetUp() override {
    installManualClock();
    registerCaptureScreens();
    testing::useToneMicrophone();
    AVAudioSession::sharedInstance()->output()->clear();
  }
  // The screens go with their windows; their alerts and toasts close with
  // the test.
  void TearDown() override {
    UIEventSimulator::resetForTesting();
    testing::closeOpenAlerts();
    windows_.clear();
    testing::settleEventStore(5);
  }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }

  std::shared_ptr<UIWindow> showInWindow(const std::shared_ptr<UIViewController>& screen) {
    auto window = UIWindow::create();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    // Laid out as the screen shows it before anyone taps.
    window->layoutIfNeeded();
    windows_.push_back(window);
    return window;
  }

  std::vector<std::shared_ptr<UIWindow>> windows_;
};

TEST_F(VoiceRoundTrip, ThreeRecordedSecondsArePostedThenDownloadedOnceAndPlayedAsTheToneWhileTheSliderMoves) {
  // Record 3 s.
  auto panel = std::make_shared<RecordAudioViewController>();
  showInWindow(panel);
  ASSERT_TRUE(UIEventSimulator::tapView(panel->outlets().startRecordBtn));
  advance(0);  // the permission answer
  ASSERT_TRUE(panel->isRecording());
  advance(3 - UIEventSimulator::kStepInterval);  // the tap takes the rest
  ASSERT_TRUE(UIEventSimulator::tapView(panel->outlets().commitRecordBtn));
  EXPECT_FALSE(panel->outlets().playRecorderView->isHidden());
  EXPECT_EQ(panel->outlets().showRecorderDurationLabel->text(), "0:03");
  auto recording = panel->recorder();
  ASSERT_NE(recording, nullptr);

  // A CAF of 3 s of 11025 Hz stereo after its 4096-byte header.
  auto caf = Files::read(*recording->localURL());
  ASSERT_TRUE(caf.ok());
  ASSERT_EQ(caf->size(), 4096u + 3 * 11025 * 4);
  std::vector<std::int16_t> pcm(3 * 11025 * 2);
  std::memcpy(pcm.data(), caf->data() + 4096, pcm.size() * 2);
  for (int channel : {0, 1}) {
    EXPECT_NEAR(testing::estimatedFrequency(testing::channelOf(pcm, 2, channel), 11025), 440, 2);
  }

  // The posting step: MP3, upload, registration with the whole seconds.
  const std::string voiceUrl = server.url("/voice/7.mp3");
  server.route("POST", "/upload/file_upload.json", Reply::json(testing::uploadReply(0, {{"fileUrl", voiceUrl}})));
  server.route("POST", "/mobile/addVoice.json", Reply::json(testing::siteReply(0, "ok")));
  auto service = std::make_shared<PostingService>();
  auto queue = std::make_shared<TaskQueue>();
  bool posted = false;
  service->addUploadAudioTask(recording, caller, queue);
  queue->addFinalTask([&](const std::shared_ptr<TaskQueue>&) { posted = true; });
  queue->start();
  ASSERT_TRUE(runUntil([&] { return posted; }));
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/upload/file_upload.json");
  EXPECT_EQ(requests[1].path, "/mobile/addVoice.json");
  EXPECT_EQ(requests[1].formField("seconds"), "3");
  EXPECT_EQ(recording->netURL(), voiceUrl);
  const auto* file = requests[0].part("file");
  ASSERT_NE(file, nullptr);

  // The clip as a reply gives it: its address and length.
  server.route("GET", "/voice/7.mp3", Reply::text(file->data, "audio/mpeg"));
  server.clearRecords();
  auto clip = std::make_shared<AudioSource>();
  clip->setNetURL(voiceUrl);
  clip->setDuration(3);
  auto manager = std::make_shared<AudioPlayerManager>();
  auto player = manager->getAndSavePlayerWithAudio(clip);
  showInWindow(player);
  EXPECT_EQ(player->showDurationLabel()->text(), "0:03");

  ASSERT_TRUE(UIEventSimulator::tapView(player->startButton()));
  EXPECT_TRUE(player->isLoading());
  EXPECT_FALSE(player->loadingScheduleImageView()->isHidden());
  EXPECT_EQ(KXUMSAgent::getInstance()->events().back().eventId, "9401");
  ASSERT_TRUE(runUntil([&] { return player->isPlaying(); }));
  EXPECT_FALSE(player->isLoading());
  EXPECT_TRUE(player->startButton()->isHidden());
  EXPECT_FALSE(player->pauseButton()->isHidden());

  // The slider moves every 0.1 s.
  std::vector<float> positions;
  for (int i = 0; i < 29; ++i) {
    advance(0.1);
    positions.push_back(player->playProgressSlider()->value());
  }
  for (std::size_t i = 1; i < positions.size(); ++i) EXPECT_GT(positions[i], positions[i - 1]) << i;
  EXPECT_NEAR(positions.back(), 2.9 / 3, 0.01);
  EXPECT_EQ(player->playDurationLabel()->text(), "0:02");

  // At the end the view goes back to its start.
  advance(0.3);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->playProgressSlider()->value(), 0);
  EXPECT_FALSE(player->playProgressSlider()->isEnabled());
  EXPECT_EQ(player->playDurationLabel()->text(), "0:00");
  EXPECT_FALSE(player->startButton()->isHidden());
  EXPECT_TRUE(player->pauseButton()->isHidden());

  // What the loudspeaker got: about 3 s of the tone.
  auto output = AVAudioSession::sharedInstance()->output();
  EXPECT_EQ(output->sampleRate(), 11025);
  EXPECT_NEAR(static_cast<double>(output->frames()) / 11025, 3, 0.01);
  EXPECT_NEAR(testing::estimatedFrequency(testing::channelOf(output->samples(), output->channels(), 0), 11025), 440, 2);

  // Downloaded once: a second tap plays from the bytes.
  ASSERT_TRUE(UIEventSimulator::tapView(player->startButton()));
  EXPECT_TRUE(player->isPlaying());
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace voice_round_trip_test
}  // namespace
}  // namespace kelvo
