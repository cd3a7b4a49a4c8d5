// The recording panel by taps, on the manual clock, with the tone fixture
// as the microphone.
#include "capture/voice/RecordAudioViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "capture/audio/AudioPlayerClient.h"
#include "capture/audio/AudioRecorderClient.h"
#include "capture/model/AudioSource.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/voice/RecordAudioViewDelegate.h"
#include "capture/voice/VoiceDisplay.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/media/AVAudioSession.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UIWindow.h"
#include "CaptureTestSupport.h"
#include "support/SettleMainQueue.h"
#include "support/CloseAlerts.h"

namespace kelvo {
namespace {

struct Told : RecordAudioViewDelegate {
  std::vector<std::string> calls;
  void recordAudioViewWillStartRecordAudio(RecordAudioViewController&) override { calls.push_back("record"); }
  void recordAudioViewWillStartPlayRecorder(RecordAudioViewController&) override { calls.push_back("play"); }
};

class RecordAudioPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    registerCaptureScreens();
    testing::useToneMicrophone();
    panel = std::make_shared<RecordAudioViewController>();
    panel->setDelegate(told);
    window = UIWindow::create();
    window->setRootViewController(panel);
    window->makeKeyAndVisible();
  }
  // The panel goes with its window; its alerts close and a recording under
  // way ends with the test.
  void TearDown() override {
    UIEventSimulator::resetForTesting();
    testing::closeOpenAlerts();
    window.reset();
    panel.reset();
    testing::settleMainQueue();
  }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }
  const RecordAudioViewController::Outlets& ui() const { return panel->outlets(); }
  static bool tap(const std::shared_ptr<UIButton>& button) {
    return UIEventSimulator::tapView(std::static_pointer_cast<UIView>(button));
  }
  void record(double seconds) {
    ASSERT_TRUE(tap(ui().startRecordBtn));
    advance(0);
    ASSERT_TRUE(panel->isRecording());
    advance(seconds);
  }

  std::shared_ptr<Told> told = std::make_shared<Told>();
  std::shared_ptr<RecordAudioViewController> panel;
  std::shared_ptr<UIWindow> window;
};

TEST_F(RecordAudioPanel, RecordingShowsItsTimeAndReachingTheLimitShowsThePlayBackPanel) {
  ASSERT_TRUE(tap(ui().startRecordBtn));
  EXPECT_EQ(told->calls, std::vector<std::string>{"record"});
  advance(0);
  EXPECT_TRUE(ui().startRecordBtn->isHidden());
  EXPECT_FALSE(ui().pauseRecordBtn->isHidden());
  EXPECT_TRUE(ui().commitRecordBtn->isEnabled());
  EXPECT_NE(ui().recordScheduleImageView->layer()->animationForKey("rotation_animation"), nullptr);
  advance(65.9);
  EXPECT_EQ(ui().recordAudioDurationLabel->text(), "1:05");
  // The file's name: eight capital letters, "_", the seconds since 1970.
  const std::string name = std::filesystem::path(*panel->recorder()->localURL()).stem().string();
  ASSERT_EQ(name.size(), 9 + std::to_string(static_cast<long>(currentDate())).size());
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(name[i] >= 'A' && name[i] <= 'Z') << name;
  EXPECT_EQ(name[8], '_');

  advance(180 - 65.9 + 0.1);  // no tap
  EXPECT_FALSE(panel->isRecording());
  EXPECT_TRUE(ui().recordAudioView->isHidden());
  EXPECT_FALSE(ui().playRecorderView->isHidden());
  EXPECT_EQ(ui().showRecorderDurationLabel->text(), "3:00");
  EXPECT_EQ(panel->recorderClient()->status(), AudioRecorderClient::kFinished);
}

TEST_F(RecordAudioPanel, ARefusedMicrophoneAlertsAndLeavesTheRecordPanelIdle) {
  AVAudioSession::sharedInstance()->setRecordPermissionAnswer(false);
  ASSERT_TRUE(tap(ui().startRecordBtn));
  advance(0);
  EXPECT_EQ(testing::openAlertTitles(), std::vector<std::string>{"录音启动失败"});
  EXPECT_EQ(panel->recorder(), nullptr);
  EXPECT_FALSE(panel->isRecording());
  EXPECT_FALSE(ui().startRecordBtn->isHidden());
  EXPECT_FALSE(ui().commitRecordBtn->isEnabled());
}

TEST_F(RecordAudioPanel, ARecordingPausedByLeavingCanBeFinishedWithItsWholeLength) {
  record(4);
  NotificationCenter::defaultCenter()->post(UIApplicationDidEnterBackgroundNotification, nullptr);
  EXPECT_EQ(panel->recorderClient()->status(), AudioRecorderClient::kPaused);
  EXPECT_FALSE(ui().startRecordBtn->isHidden());
  EXPECT_EQ(ui().recordScheduleImageView->layer()->animationForKey("rotation_animation"), nullptr);
  advance(10);
  ASSERT_TRUE(tap(ui().commitRecordBtn));
  EXPECT_FALSE(ui().playRecorderView->isHidden());
  EXPECT_EQ(ui().showRecorderDurationLabel->text(), "0:04");
  const auto& events = KXUMSAgent::getInstance()->events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].eventId, "9501");
  EXPECT_EQ(events.back().eventId, "9503");
}

TEST_F(RecordAudioPanel, FinishingWithNothingRecordedDoesNothing) {
  panel->commitRecorder();
  EXPECT_FALSE(ui().recordAudioView->isHidden());
  EXPECT_TRUE(ui().playRecorderView->isHidden());
}

TEST_F(RecordAudioPanel, PlaysTheRecordingBackAndTheSliderReleasedAtTheEndStopsIt) {
  record(2);
  panel->commitRecorder();
  ASSERT_TRUE(tap(ui().startPlayRecorderBtn));
  EXPECT_EQ(told->calls, (std::vector<std::string>{"record", "play"}));
  EXPECT_EQ(panel->playerClient()->status(), AudioPlayerClient::kPlaying);
  EXPECT_TRUE(ui().playRecorderSlider->isEnabled());
  advance(1.1);
  EXPECT_EQ(ui().playRecorderDurationLabel->text(), "0:01");
  EXPECT_NEAR(ui().playRecorderSlider->value(), 0.5, 0.03);

  // Released elsewhere while playing: it goes on from there.
  const CGRect track = ui().playRecorderSlider->frame();
  auto touch = UIEventSimulator::touchDown(window, CGPointMake(track.origin.x + track.size.width * 0.25, 100));
  EXPECT_EQ(panel->playerClient()->status(), AudioPlayerClient::kPaused);
  UIEventSimulator::touchUp({touch});
  EXPECT_EQ(panel->playerClient()->status(), AudioPlayerClient::kPlaying);
  EXPECT_NEAR(panel->playerClient()->audioPlayer()->currentTime(), 0.5, 0.05);

  // Released at the right end: stopped and reset.
  touch = UIEventSimulator::touchDown(window, CGPointMake(track.origin.x + track.size.width - 1, 100));
  UIEventSimulator::touchMove({{touch, CGPointMake(track.origin.x + track.size.width + 30, 100)}});
  UIEventSimulator::touchUp({touch});
  EXPECT_NE(panel->playerClient()->status(), AudioPlayerClient::kPlaying);
  EXPECT_EQ(ui().playRecorderSlider->value(), 0);
  EXPECT_FALSE(ui().playRecorderSlider->isEnabled());
  EXPECT_FALSE(ui().startPlayRecorderBtn->isHidden());
}

TEST_F(RecordAudioPanel, DeleteAsksFirstAndCancelKeepsThePlayingClipPaused) {
  record(2);
  panel->commitRecorder();
  auto clip = panel->recorder();
  ASSERT_TRUE(tap(ui().startPlayRecorderBtn));
  ASSERT_TRUE(tap(ui().deleteRecorderBtn));
  EXPECT_EQ(testing::openAlertTitles(), std::vector<std::string>{"是否删除录音"});
  EXPECT_EQ(panel->playerClient()->status(), AudioPlayerClient::kPaused);
  ASSERT_TRUE(testing::answerAlert(0));  // "不是"
  EXPECT_EQ(panel->recorder(), clip);
  EXPECT_TRUE(Files::exists(*clip->localURL()));
  EXPECT_EQ(panel->playerClient()->status(), AudioPlayerClient::kPaused);
  EXPECT_FALSE(ui().playRecorderView->isHidden());

  advance(0.2);
  ASSERT_TRUE(tap(ui().deleteRecorderBtn));
  ASSERT_TRUE(testing::answerAlert(1));  // "是的"
  EXPECT_EQ(panel->recorder(), nullptr);
  EXPECT_FALSE(ui().recordAudioView->isHidden());
  EXPECT_TRUE(ui().playRecorderView->isHidden());
  EXPECT_EQ(ui().recordAudioDurationLabel->text(), "0:00");
  EXPECT_FALSE(Files::exists(*clip->localURL())) << "a deleted recording leaves the temporary folder";
}

TEST_F(RecordAudioPanel, AClipThatIsNotMp3CannotBePlayedBack) {
  const std::string path = Sandbox::tmpPath() + "/notes.txt";
  ASSERT_TRUE(Files::writeAtomically(path, Bytes{'h', 'e', 'l', 'l', 'o'}).ok());
  auto clip = std::make_shared<AudioSource>();
  clip->setLocalURL(path);
  clip->setDuration(65.8);
  panel->setExistedRecorder(clip);
  EXPECT_FALSE(ui().playRecorderView->isHidden());
  EXPECT_EQ(ui().showRecorderDurationLabel->text(), "1:05");
  ASSERT_TRUE(tap(ui().startPlayRecorderBtn));
  EXPECT_EQ(testing::openAlertTitles(), (std::vector<std::string>{"播放音频失败", "录音无法播放", "播放失败"}));
  EXPECT_EQ(testing::openAlertMessages()[1], "请重新录制");
  EXPECT_FALSE(ui().startPlayRecorderBtn->isHidden());
}

TEST(VoiceDisplay, TimesAreWholeMinutesAndSeconds) {
  struct Row {
    double seconds;
    const char* text;
  };
  for (const Row& row : {Row{0, "0:00"}, Row{0.99, "0:00"}, Row{65.8, "1:05"}, Row{180, "3:00"}, Row{-1, "0:00"},
                         Row{3599.5, "59:59"}}) {
    SCOPED_TRACE(row.seconds);
    EXPECT_EQ(voiceTimeText(row.seconds), row.text);
  }
}

}  // namespace
}  // namespace kelvo
