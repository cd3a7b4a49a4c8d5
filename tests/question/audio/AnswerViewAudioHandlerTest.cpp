// The answer screens' voice handler between the composer's recording panel
// and the screen's voice players, on the manual clock.
#include "question/audio/AnswerViewAudioHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/model/AudioSource.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/voice/AudioPlayerManager.h"
#include "capture/voice/AudioPlayerViewController.h"
#include "capture/voice/RecordAudioViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AVAudioSession.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIWindow.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

class AnswerViewAudioHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    registerCaptureScreens();
    AVAudioSession::sharedInstance()->setMicrophoneFile(testing::fixturePath("audio/tone-440hz-8000-mono.wav"));
  }
  void TearDown() override { UIEventSimulator::resetForTesting(); }
  void show(const std::shared_ptr<UIViewController>& screen) {
    auto window = UIWindow::create();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    windows_.push_back(window);
  }
  static std::shared_ptr<AudioSource> clip() {
    auto audio = std::make_shared<AudioSource>();
    audio->setLocalURL(testing::fixturePath("audio/tone-440hz-8000-mono.mp3"));
    return audio;
  }
  std::vector<std::shared_ptr<UIWindow>> windows_;
};

TEST_F(AnswerViewAudioHandlerTest, RecordingOrPlayingARecordingBackStopsTheScreensPlayers) {
  struct Row {
    const char* name;
    std::function<void(RecordAudioViewController&)> start;
  };
  const std::vector<Row> rows = {
      {"a recording starts",
       [](RecordAudioViewController& panel) { UIEventSimulator::tapView(panel.outlets().startRecordBtn); }},
      {"a recording is played back",
       [](RecordAudioViewController& panel) {
         panel.setExistedRecorder(clip());
         UIEventSimulator::tapView(panel.outlets().startPlayRecorderBtn);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto handler = AnswerViewAudioHandler::create();
    auto player = handler->audioPlayerManager()->getAndSavePlayerWithAudio(clip());
    show(player);
    auto panel = std::make_shared<RecordAudioViewController>();
    show(panel);
    handler->attachRecordAudioView(*panel);
    EXPECT_EQ(panel->delegate(), handler);

    ASSERT_TRUE(UIEventSimulator::tapView(player->startButton()));
    ASSERT_TRUE(player->isPlaying()) << "the handler lets its players play";
    row.start(*panel);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(handler->audioPlayerManager()->activedPlayer(), nullptr);
    RunLoop::main().advance(0.5);
    panel->reset();
  }
}

}  // namespace
}  // namespace kelvo
