// The voice composer by taps: the recording panel under the bar, on the
// manual clock, with the tone fixture as the microphone.
#include "photosearch/propose/AudioProposeViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "capture/audio/AudioRecorderClient.h"
#include "capture/model/AudioSource.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/voice/RecordAudioViewController.h"
#include "kit/KitRegistration.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AVAudioSession.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIWindow.h"
#include "qa/model/UserTalking.h"
#include "shell/base/BaseViewController.h"
#include "support/SettleEventStore.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {
namespace audio_propose_view_controller_test {

// What a host screen hears, in order.
struct Heard {
  // Delegate calls in order of arrival: "sent" for each proposeDidEdited and "fold" for each fold
  // report.
  std::vector<std::string> calls;
  std::vector<std::shared_ptr<UserTalking>> sent;
  // Stays -1 until a send; then holds the composer's unfold offset at that moment, which shows
  // whether the panel had already closed.
  double offsetWhenSent = -1;
};

// Adds the composer's delegate to any screen type; the constructor forwards its arguments to that
// screen unchanged.
template <typename Screen>
class HostOf : public Screen, public ProposeContentDelegate {
 public:
  template <typename... Args>
  explicit HostOf(Args&&... args) : Screen(std::forward<Args>(args)...) {}
  void proposeDidEdited(const std::shared_ptr<UserTalking>& talking) override {
    heard.calls.push_back("sent");
    heard.sent.push_back(talking);
    // The composer is held weakly; if it is gone, the offset keeps its earlier value.
    if (auto c = composer.lock()) heard.offsetWhenSent = c->viewUnfoldOffset();
  }
  void baseProposeViewControllerDidFoldProposeView(BaseProposeViewController&) override {
    heard.calls.push_back("fold");
  }
  // The class name the host presents itself with, as a registered screen
  // does; empty: its own (none).
  std::string className() const override { return name.empty() ? Screen::className() : name; }
  Heard heard;
  std::weak_ptr<AudioProposeViewController> composer;
  std::string name;
};

using PlainHost = HostOf<BaseViewController>;

// Stand for the answer and discussion screens, which this library sits
// below: the composer knows them by their registered names only.
std::shared_ptr<PlainHost> namedHost(const char* name) {
  // A plain screen presenting itself under `name`, which is all the composer uses to tell the
  // answer and discussion screens apart.
  auto host = std::make_shared<PlainHost>();
  host->name = name;
  return host;
}

class VoiceComposer : public ::testing::Test {
 public:
  void SetUp() override {
    installManualClock(1.7e9);
    registerKit();
    registerCaptureScreens();
    // The microphone reads the tone fixture and the permission question is answered yes, so
    // recording starts without a prompt.
    AVAudioSession::sharedInstance()->setMicrophoneFile(testing::fixturePath("audio/tone-440hz-8000-mono.wav"));
    AVAudioSession::sharedInstance()->setRecordPermissionAnswer(true);
  }
  void TearDown() override {
    // An alert left open keeps its window and itself.
    while (auto alert = KXAlertViewManager::shareManager()->keyAlertView()) alert->dismissWithButtonIndex(0);
    // The keyboard goes down with the test.
    if (composer_) composer_->proposeTextView()->resignFirstResponder();
    settle();
    UIEventSimulator::resetForTesting();
    // The composer goes with its window; the end of a recording cut short
    // is told with the test.
    composer_.reset();
    window_.reset();
    testing::settleEventStore();
  }

  template <typename Host>
  std::shared_ptr<Host> host(std::shared_ptr<Host> screen) {
    window_ = UIWindow::create();
    window_->setRootViewController(screen);
    window_->makeKeyAndVisible();
    composer_ = std::make_shared<AudioProposeViewController>();
    composer_->setDelegate(screen);
    composer_->setMaxInputTextCount(300);
    screen->composer = composer_;
    screen->addChildViewController(composer_);
    auto bar = composer_->view();
    const CGRect area = screen->view()->bounds();
    // The bar keeps its own height and spans the full width with its top 50 points above the
    // bottom; for a 480-point screen its top is at y = 430.
    bar->setFrame(CGRectMake(0, area.size.height - 50, area.size.width, bar->frame().size.height));
    screen->view()->addSubview(bar);
    composer_->didMoveToParentViewController(screen);
    composer_->beginAppearanceTransition(true, false);
    composer_->endAppearanceTransition();
    composer_->addBackgroundRecognizer(screen->view());
    settle();
    // Points at the host's own record; it stays valid while the window holds the host as its root.
    heard_ = &screen->heard;
    return screen;
  }
  std::shared_ptr<PlainHost> plainHost() { return host(std::make_shared<PlainHost>()); }
  const std::shared_ptr<AudioProposeViewController>& composer() const { return composer_; }

  static void settle(double seconds = 0.5) {
    RunLoop::main().advance(seconds);
    // After advancing the manual clock, the real run loop spins for 20 ms (the condition never
    // holds) so anything queued on it also runs.
    RunLoop::main().runUntil([] { return false; }, 0.02);
  }
  // Taps where `view` shows, whatever lies on top of it.
  void tapOver(const std::shared_ptr<UIView>& view) {
    // Taps the window at the centre of the view in window coordinates, so hit testing decides what
    // receives the tap; used where a cover may lie over the target.
    const CGRect frame = view->convertRectToView(view->bounds(), window_);
    UIEventSimulator::tapAtPoint(window_, CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)));
  }
  void openPanel() {
    UIEventSimulator::tapView(composer_->recordAudioButton());
    settle();
    ASSERT_EQ(composer_->status(), AudioProposeViewController::kRecordPanel);
  }
  void startRecording() {
    ASSERT_TRUE(UIEventSimulator::tapView(composer_->recordAudioViewController()->outlets().startRecordBtn));
    settle(1);
    ASSERT_TRUE(composer_->isRecording());
  }
  static std::vector<std::string> alertTitles() {
    std::vector<std::string> titles;
    // Titles follow the order of the manager's alert stack.
    for (const auto& a : KXAlertViewManager::shareManager()->alertViewsStack()) titles.push_back(a->titleLabel()->text());
    return titles;
  }
  static std::shared_ptr<AudioSource> clip() {
    auto audio = std::make_shared<AudioSource>();
    audio->setLocalURL(testing::fixturePath("audio/tone-440hz-8000-mono.mp3"));
    // The clip is only attached, never played; its duration is set directly to 3.5 s.
    audio->setDuration(3.5);
    return audio;
  }

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<AudioProposeViewController> composer_;
  Heard* heard_ = nullptr;
};

TEST_F(VoiceComposer, ThePanelRisesUnderTheBarAndItsEventTellsTheHostScreen) {
  struct Row {
    const char* name;
    std::function<void(VoiceComposer&)> make;
    const char* event;
  };
  // The event id depends on the host's class name, or on the name set with setHostName(); any
  // other host logs no event on opening.
  const std::vector<Row> rows = {
      {"answer screen", [](VoiceComposer& t) { t.host(namedHost("AnswerViewController")); }, "1316"},
      {"discussion screen", [](VoiceComposer& t) { t.host(namedHost("DiscussViewController")); }, "2803"},
      {"a host that names the screen it serves",
       [](VoiceComposer& t) {
         t.plainHost();
         t.composer()->setHostName("DiscussViewController");
       },
       "2803"},
      {"any other screen", [](VoiceComposer& t) { t.plainHost(); }, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row builds a new host and composer, replacing the previous row's.
    row.make(*this);
    // Events are counted before opening, so only the event from opening the panel is checked.
    const auto before = KXUMSAgent::getInstance()->events().size();
    const CGFloat top = composer_->view()->frame().origin.y;
    openPanel();
    const auto& events = KXUMSAgent::getInstance()->events();
    if (row.event) {
      ASSERT_EQ(events.size(), before + 1);
      EXPECT_EQ(events.back().eventId, row.event);
    } else {
      EXPECT_EQ(events.size(), before);
    }
    // Opening the panel raises the bar by 216 points from where it stood, and closing it brings
    // the bar back to the same spot.
    EXPECT_EQ(composer_->view()->frame().origin.y, top - 216);
    EXPECT_FALSE(composer_->proposeContainerViewMask()->isHidden());
    EXPECT_TRUE(composer_->proposeContainerViewRecognizer()->isEnabled());
    EXPECT_TRUE(composer_->isFocus());
    // The record button closes it again.
    tapOver(composer_->recordAudioButton());
    settle();
    EXPECT_EQ(composer_->status(), AudioProposeViewController::kIdle);
    EXPECT_EQ(composer_->view()->frame().origin.y, top);
    EXPECT_TRUE(composer_->proposeContainerViewMask()->isHidden());
  }
}

// Both rows follow the same cycle: the tap pauses the recorder, the question appears 0.1 s later,
// its first button leaves the recording paused with the panel still open, and starting again
// prepares the next row.
TEST_F(VoiceComposer, ATapOutsideWhileRecordingPausesAndAsksAndGoingOnKeepsThePanelOpen) {
  plainHost();
  openPanel();
  startRecording();
  struct Row {
    const char* name;
    std::function<void()> tap;
  };
  const std::vector<Row> rows = {
      {"on the cover", [&] { tapOver(composer_->proposeContainerViewMask()); }},
      {"on the screen behind", [&] { UIEventSimulator::tapAtPoint(window_, CGPointMake(160, 100)); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.tap();
    EXPECT_EQ(composer_->recordAudioViewController()->recorderClient()->status(), AudioRecorderClient::kPaused);
    EXPECT_TRUE(alertTitles().empty()) << "the question comes 0.1 s later";
    settle(0.1);
    ASSERT_EQ(alertTitles(), std::vector<std::string>{"你正在录音，是否取消"});
    KXAlertViewManager::shareManager()->keyAlertView()->dismissWithButtonIndex(0);  // "继续录音"
    settle();
    EXPECT_EQ(composer_->recordAudioViewController()->recorderClient()->status(), AudioRecorderClient::kPaused);
    EXPECT_EQ(composer_->status(), AudioProposeViewController::kRecordPanel);
    EXPECT_FALSE(composer_->proposeContainerViewMask()->isHidden());
    // Recording again for the next row.
    ASSERT_TRUE(UIEventSimulator::tapView(composer_->recordAudioViewController()->outlets().startRecordBtn));
    settle(0.2);
  }
  // "完成录音" finishes the recording.
  tapOver(composer_->proposeContainerViewMask());
  settle(0.1);
  KXAlertViewManager::shareManager()->keyAlertView()->dismissWithButtonIndex(1);
  settle();
  EXPECT_FALSE(composer_->isRecording());
  EXPECT_EQ(composer_->recordAudioViewController()->recorderClient()->status(), AudioRecorderClient::kFinished);
}

TEST_F(VoiceComposer, FoldingWhileRecordingIsRefusedWithAnAlert) {
  plainHost();
  openPanel();
  startRecording();
  // Both the check and the fold attempt refuse while recording; the attempt also pauses the
  // recorder and shows an alert, and the panel stays open.
  EXPECT_FALSE(composer_->canFoldProposeView());
  EXPECT_FALSE(composer_->foldProposeView());
  EXPECT_EQ(composer_->recordAudioViewController()->recorderClient()->status(), AudioRecorderClient::kPaused);
  EXPECT_EQ(alertTitles(), std::vector<std::string>{"请完成录音再进行其他操作"});
  EXPECT_EQ(composer_->status(), AudioProposeViewController::kRecordPanel);
}

TEST_F(VoiceComposer, SendWithThePanelOpenClosesItThenSendsThenReportsTheFold) {
  plainHost();
  // Typing puts the composer in the typing state, with the keyboard up.
  UIEventSimulator::typeText(composer_->proposeTextView(), "答案是 42");
  settle();
  EXPECT_EQ(composer_->status(), AudioProposeViewController::kTyping);
  // From the keyboard: the panel opens once the keyboard has gone.
  UIEventSimulator::tapView(composer_->recordAudioButton());
  settle(1);
  ASSERT_EQ(composer_->status(), AudioProposeViewController::kRecordPanel);
  ASSERT_FALSE(composer_->proposeContainerViewMask()->isHidden());
  // Calls from typing and opening the panel are cleared, so only the send's calls are checked.
  heard_->calls.clear();

  tapOver(composer_->proposeButton());  // lands on the cover
  settle();
  // Order traced: the panel closes (offset 0), the content is sent, then the fold is reported.
  EXPECT_EQ(heard_->calls, (std::vector<std::string>{"sent", "fold"}));
  EXPECT_EQ(heard_->offsetWhenSent, 0) << "the panel closed first";
  ASSERT_EQ(heard_->sent.size(), 1u);
  EXPECT_EQ(heard_->sent[0]->text, "答案是 42");
  // No recording was made, so the content carries text only.
  EXPECT_EQ(heard_->sent[0]->audio, nullptr);
  EXPECT_EQ(composer_->status(), AudioProposeViewController::kIdle);
}

TEST_F(VoiceComposer, TappingTheTextWithThePanelOpenClosesItThenBringsTheKeyboard) {
  plainHost();
  openPanel();
  tapOver(composer_->proposeTextView());
  settle();
  EXPECT_EQ(composer_->status(), AudioProposeViewController::kTyping);
  EXPECT_TRUE(composer_->proposeTextView()->isFirstResponder());
  // The offset is positive because the keyboard raised the bar after the panel had closed.
  EXPECT_EQ(composer_->viewUnfoldOffset() > 0, true) << "risen with the keyboard, not the panel";
  EXPECT_TRUE(composer_->proposeContainerViewMask()->isHidden());
}

TEST_F(VoiceComposer, ARecordingAloneIsSentWithTheEmptyText) {
  plainHost();
  auto audio = clip();
  // Attaching a recording shows the audio hint, and a send with no text delivers it with the empty
  // string.
  composer_->setRecorder(audio);
  EXPECT_FALSE(composer_->hintProposeAudioImageView()->isHidden());
  UIEventSimulator::tapView(composer_->proposeButton());
  settle();
  ASSERT_EQ(heard_->sent.size(), 1u);
  EXPECT_EQ(heard_->sent[0]->text, "");
  EXPECT_EQ(heard_->sent[0]->audio, audio);

  // Nothing at all: the voice composer's own alert.
  composer_->resetProposeContent();
  EXPECT_TRUE(composer_->hintProposeAudioImageView()->isHidden());
  EXPECT_EQ(composer_->recorder(), nullptr);
  UIEventSimulator::tapView(composer_->proposeButton());
  settle();
  EXPECT_EQ(alertTitles(), std::vector<std::string>{"请输入答案或图片或语音。"});
  EXPECT_EQ(heard_->sent.size(), 1u);
}

}  // namespace audio_propose_view_controller_test
}  // namespace
}  // namespace kelvo
