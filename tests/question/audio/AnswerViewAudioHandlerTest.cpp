// The answer screens' composer and voice handler on the manual clock: the
// composer for each viewer, what survives its replacement, the answer
// draft, and the screen's voices against the composer's recording.
#include "question/audio/AnswerViewAudioHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "capture/model/AudioSource.h"
#include "capture/model/PhotoSource.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/voice/AudioPlayerManager.h"
#include "capture/voice/AudioPlayerViewController.h"
#include "capture/voice/RecordAudioViewController.h"
#include "kit/KitRegistration.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "photosearch/propose/AudioProposeViewController.h"
#include "photosearch/propose/BaseProposeViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AVAudioSession.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "qa/draft/DraftManager.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "shell/base/BaseViewController.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

class Host : public BaseViewController, public ProposeContentDelegate {
 public:
  void proposeDidEdited(const std::shared_ptr<UserTalking>&) override {}
};

class AnswerComposer : public ::testing::Test {
 public:
  void SetUp() override {
    // The clock starts at a fixed instant and moves only when settle or RunLoop::advance moves it,
    // so timer-driven steps such as the delayed draft restore fire at predictable points.
    installManualClock(1.7e9);
    registerKit();
    registerCaptureScreens();
    // The microphone reads this WAV fixture and the permission question is answered yes, so
    // startRecording can reach the recording state without a prompt.
    AVAudioSession::sharedInstance()->setMicrophoneFile(testing::fixturePath("audio/tone-440hz-8000-mono.wav"));
    AVAudioSession::sharedInstance()->setRecordPermissionAnswer(true);
    // me becomes the logged-in user; TheAskerLeavesNoAnswerDraft gives the question's proposer
    // this same id to make the viewer the asker.
    me->userId = "20817";
    UserCenter::myUserCenter()->setMyUserForTesting(me);
    question->questionId = "401";
    question->proposer = std::make_shared<User>();
    question->proposer->userId = "555";
    // The host is the key window's root before any composer is built, and settle lets that first
    // layout pass run, since the composer is placed from the host view's bounds.
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    settle();
  }
  // Alerts left up by a failed assertion are dismissed one by one until none is key, then the loop
  // settles before the logged-in user and simulated events are cleared for the next test.
  void TearDown() override {
    while (auto alert = KXAlertViewManager::shareManager()->keyAlertView()) alert->dismissWithButtonIndex(0);
    settle();
    UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
    UIEventSimulator::resetForTesting();
  }
  // Moves the manual clock by the given seconds (half a second by default) so due timers fire,
  // then spins the main loop for 0.02 s with a predicate that never holds, letting work queued by
  // those timers run.
  static void settle(double seconds = 0.5) {
    RunLoop::main().advance(seconds);
    RunLoop::main().runUntil([] { return false; }, 0.02);
  }
  // The host is passed both as the parent and as the delegate; types 0, 1 and 2 are the three
  // viewers in the first test's table, and an unknown type keeps the current composer.
  void reset(std::uint64_t type) { handler->resetProposeViewController(host, type, host); }
  // Null unless the current composer is the voice kind, which only type 2 builds.
  std::shared_ptr<AudioProposeViewController> voice() const {
    return std::dynamic_pointer_cast<AudioProposeViewController>(handler->proposeViewController());
  }
  // The first tap opens the recording panel and the second starts it; the one-second settle gives
  // recording time to begin. ASSERT inside this void helper only leaves the helper, so a caller
  // carries on after a failure.
  void startRecording() {
    auto composer = voice();
    ASSERT_NE(composer, nullptr);
    UIEventSimulator::tapView(composer->recordAudioButton());
    settle();
    ASSERT_TRUE(UIEventSimulator::tapView(composer->recordAudioViewController()->outlets().startRecordBtn));
    settle(1);
    ASSERT_TRUE(composer->isRecording());
  }
  // A new 3.5-second MP3 fixture on each call, so pointer comparisons can tell one clip from
  // another.
  static std::shared_ptr<AudioSource> clip() {
    auto audio = std::make_shared<AudioSource>();
    audio->setLocalURL(testing::fixturePath("audio/tone-440hz-8000-mono.mp3"));
    audio->setDuration(3.5);
    return audio;
  }
  // A voice answer's player, shown as a cell shows it.
  std::shared_ptr<AudioPlayerViewController> answerVoice() {
    // The player comes from the handler's own manager, which is what lets the handler stop it when
    // the composer records; a separate key window stands in for the answer cell, and windows holds
    // it for the rest of the test.
    auto player = handler->audioPlayerManager()->getAndSavePlayerWithAudio(clip());
    auto cell = UIWindow::create();
    cell->setRootViewController(player);
    cell->makeKeyAndVisible();
    windows.push_back(cell);
    settle();
    return player;
  }

  std::shared_ptr<User> me = std::make_shared<User>();
  std::shared_ptr<UserQuestion> question = std::make_shared<UserQuestion>();
  std::shared_ptr<Host> host = std::make_shared<Host>();
  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::vector<std::shared_ptr<UIWindow>> windows;
  // Tests assign a fresh handler here to act as reopening the screen.
  std::shared_ptr<AnswerViewAudioHandler> handler = AnswerViewAudioHandler::create();
};

TEST_F(AnswerComposer, EachViewerGetsItsComposerAtTheBottomOfTheScreen) {
  struct Row {
    const char* name;
    std::uint64_t type;
    const char* nib;
    bool voice;
    const char* button;
    const char* placeholder;
    std::uint64_t limit;
    bool hidden;
  };
  // Each row is one viewer: type 0 is the asker adding a supplement with a 300-character limit and
  // a hidden composer, type 1 a text answerer, type 2 an answerer with voice, both with a 1000
  // limit.
  const std::vector<Row> rows = {
      {"the asker: a supplement", 0, "BaseProposeViewController-noaudio", false, "补充", "请输入补充内容或图片", 300, true},
      {"an answerer", 1, "BaseProposeViewController-audio", false, "发送", "请输入回答内容或图片", 1000, false},
      {"an answerer with voice", 2, "AudioProposeViewController", true, "发送", "请输入回答内容或图片", 1000, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    reset(row.type);
    auto composer = handler->proposeViewController();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->nibName(), row.nib);
    EXPECT_EQ(voice() != nullptr, row.voice);
    EXPECT_EQ(composer->proposeButton()->titleForState(UIControlStateNormal), row.button);
    EXPECT_EQ(composer->proposeTextViewPlaceHolder(), row.placeholder);
    EXPECT_EQ(composer->proposeTextView()->tag(), BaseProposeViewController::kTagPlaceholder);
    EXPECT_EQ(composer->maxInputTextCount(), row.limit);
    EXPECT_EQ(composer->view()->isHidden(), row.hidden);
    // The composer sits 50 points above the host view's bottom and spans the whole screen width,
    // whichever viewer it is for.
    EXPECT_EQ(composer->view()->frame().origin.y, host->view()->bounds().size.height - 50);
    EXPECT_EQ(composer->view()->frame().size.width, UIScreen::mainScreen()->bounds().size.width);
    EXPECT_EQ(composer->parentViewController(), host);
    EXPECT_EQ(composer->view()->superview(), host->view());
    EXPECT_EQ(composer->delegate(), host);
  }
  // Three resets ran, yet only one child remains, so each reset removed the composer it replaced.
  EXPECT_EQ(host->childViewControllers().size(), 1u) << "each replaced composer left the screen";
  auto last = handler->proposeViewController();
  // 7 matches none of the three types.
  reset(7);
  EXPECT_EQ(handler->proposeViewController(), last) << "an unknown type keeps the composer";
  EXPECT_EQ(last->parentViewController(), host);
}

TEST_F(AnswerComposer, TheHiddenComposerKeepsItsWidthAndNeverShows) {
  for (std::uint64_t type : {0u, 1u, 2u}) {
    SCOPED_TRACE(type);
    // For every type the no-propose variant still builds and attaches a composer, but keeps its
    // view hidden.
    handler->resetNoProposeViewController(host, type, host);
    auto composer = handler->proposeViewController();
    EXPECT_TRUE(composer->view()->isHidden());
    EXPECT_EQ(composer->parentViewController(), host);
  }
}

TEST_F(AnswerComposer, TextPictureAndRecordingSurviveAVoiceToVoiceReplacement) {
  reset(2);
  auto first = voice();
  first->setProposeText("写了一半");
  auto photo = std::make_shared<PhotoSource>();
  first->setProposeImage(photo);
  auto recording = clip();
  first->setRecorder(recording);
  // A second type-2 reset builds a new voice composer and moves the first one's text, picture and
  // recording into it; the text view's tag turns from placeholder to user text because real text
  // arrived.
  reset(2);
  auto second = voice();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->proposeText(), "写了一半");
  EXPECT_EQ(second->proposeTextView()->tag(), BaseProposeViewController::kTagUserText);
  EXPECT_EQ(second->proposeImage(), photo);
  EXPECT_EQ(second->recorder(), recording);
  // The new recording panel reports to the handler, not to the composer it replaced.
  EXPECT_EQ(second->recordAudioViewController()->delegate(), handler);
  EXPECT_EQ(first->parentViewController(), nullptr);
  EXPECT_EQ(first->view()->superview(), nullptr);
}

TEST_F(AnswerComposer, ATypedAnswerComesBackOnceATenthOfASecondAfterSetUp) {
  reset(2);
  handler->proposeViewController()->setProposeText("没写完的回答");
  // The draft is stored per question for the logged-in user.
  handler->saveDraftForQuestion(question);

  // The screen is opened again.
  handler = AnswerViewAudioHandler::create();
  reset(2);
  handler->loadDraftForQuestion(question);
  // 0.05 s after loading, the text is still absent; after a further 0.05 s, 0.1 s in total, it is
  // there, so the restore waits a tenth of a second.
  RunLoop::main().advance(0.05);
  EXPECT_EQ(handler->proposeViewController()->proposeText(), std::nullopt);
  RunLoop::main().advance(0.05);
  EXPECT_EQ(handler->proposeViewController()->proposeText(), "没写完的回答");

  // And a third time, nothing typed in between: the draft was handed out.
  handler = AnswerViewAudioHandler::create();
  // Nothing was saved after the second load, and even a half-second settle brings back nothing, so
  // loading a draft also consumes it.
  reset(2);
  handler->loadDraftForQuestion(question);
  settle();
  EXPECT_EQ(handler->proposeViewController()->proposeText(), std::nullopt);
}

TEST_F(AnswerComposer, TheAskerLeavesNoAnswerDraft) {
  // With the proposer's id equal to the logged-in user's, the viewer is the asker, whose composer
  // is type 0.
  question->proposer->userId = me->userId;
  reset(0);
  handler->proposeViewController()->setProposeText("补充的话");
  handler->saveDraftForQuestion(question);
  // The lookup returns a variant; either the empty alternative or a null draft pointer counts as
  // no draft.
  DraftTaken taken = DraftManager::getInstance()->getDraftWithUser(me, DraftManager::kDraftTypeAnswer, question);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(taken) ||
              (std::holds_alternative<std::shared_ptr<Draft>>(taken) && !std::get<std::shared_ptr<Draft>>(taken)));
}

TEST_F(AnswerComposer, RecordingOrPlayingARecordingBackStopsTheScreensVoice) {
  struct Row {
    const char* name;
    std::function<void(AnswerComposer&)> start;
  };
  const std::vector<Row> rows = {
      {"a recording starts", [](AnswerComposer& t) { t.startRecording(); }},
      {"a recording is played back",
       [](AnswerComposer& t) {
         // The panel is fetched first, a recording is attached so there is something to play, the
         // record button opens the panel, and the play button starts playback; the 0.1 s settle
         // lets playback begin.
         auto panel = t.voice()->recordAudioViewController();
         t.voice()->setRecorder(clip());
         UIEventSimulator::tapView(t.voice()->recordAudioButton());
         settle();
         UIEventSimulator::tapView(panel->outlets().startPlayRecorderBtn);
         settle(0.1);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh handler per row keeps the previous row's active player and recording from carrying
    // over.
    handler = AnswerViewAudioHandler::create();
    reset(2);
    auto player = answerVoice();
    ASSERT_TRUE(UIEventSimulator::tapView(player->startButton()));
    ASSERT_TRUE(player->isPlaying()) << "the composer folds, so the voice may play";
    // Runs the row's way of starting a recording or its playback while the answer's voice is
    // playing.
    row.start(*this);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(handler->audioPlayerManager()->activedPlayer(), nullptr);
    // Clearing the recording panel leaves no recording running into the next row or TearDown.
    voice()->recordAudioViewController()->reset();
    settle();
  }
}

TEST_F(AnswerComposer, AVoiceTappedWhileRecordingStaysSilent) {
  reset(2);
  // The answer's player exists before recording starts, so the handler's manager already knows it
  // when it is tapped.
  auto player = answerVoice();
  startRecording();
  UIEventSimulator::tapView(player->startButton());
  settle();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(handler->audioPlayerManager()->activedPlayer(), nullptr);
  // Instead of playing, the tap raises an alert whose title asks to finish recording first.
  auto alert = KXAlertViewManager::shareManager()->keyAlertView();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->titleLabel()->text(), AudioProposeViewController::kFinishRecordingFirst);
  alert->dismissWithButtonIndex(0);
  voice()->recordAudioViewController()->reset();
  settle();
}

// A screen of its own kind of voices (as the discussion's) gives the
// handler its player manager.
class OwnPlayers : public AudioPlayerManager {};
// Overrides only the factory for the player manager, so the rest of the handler stays the base
// class's.
class DiscussionLikeHandler : public AnswerViewAudioHandler {
 public:
  static std::shared_ptr<DiscussionLikeHandler> make() {
    // init runs after the object is fully built, so its virtual call reaches this class's
    // initAudioPlayManager, which a call made during construction would not.
    std::shared_ptr<DiscussionLikeHandler> made(new DiscussionLikeHandler);
    made->init();
    return made;
  }

 protected:
  std::shared_ptr<AudioPlayerManager> initAudioPlayManager() override { return std::make_shared<OwnPlayers>(); }
};

TEST_F(AnswerComposer, ASubclassChoosesThePlayerManager) {
  auto own = DiscussionLikeHandler::make();
  EXPECT_NE(std::dynamic_pointer_cast<OwnPlayers>(own->audioPlayerManager()), nullptr);
  // The subclass keeps the base handler's no-audio button title.
  EXPECT_EQ(own->noAudioProposeButtonTitle(), "补充");
}

}  // namespace
}  // namespace kelvo
