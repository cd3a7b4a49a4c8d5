/*
 * Tests the speech panel that drives the shared recognizer: the one-time guide, the listening,
 * recognising and no-network states, how errors lead to a toast and then to a retry or to
 * listening again, the language picker, and delivery of text to its delegate. Results stands in
 * for both delegates, recording each piece with its isLast flag and counting hides. speak makes a
 * WAV of a spoken sentence the microphone's input, and its length bounds how long tests wait for a
 * run to end. Time is driven by advance, so half-second steps let showing and hiding complete.
 */
#include "capture/dictation/SpeechRecognizerViewController.h"

#include <gtest/gtest.h>

#include "DictationFixture.h"
#include "capture/dictation/SRLanguageSelectViewController.h"
#include "kit/image/KXProgressImageView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/speech/IFlySpeechConstant.h"
#include "platform/sdk/speech/IFlySpeechError.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UITapGestureRecognizer.h"

namespace kelvo {
namespace {

class Results : public SpeechRecognizerDelegate, public SpeechRecognizerViewDelegate {
 public:
  void speechRecognizerViewController(SpeechRecognizerViewController&, const std::string& text, bool isLast) override {
    pieces.push_back(text);
    lastFlags.push_back(isLast);
  }
  void speechRecognizerViewControllerOnHide(SpeechRecognizerViewController&) override { ++hidden; }
  std::vector<std::string> pieces;
  std::vector<bool> lastFlags;
  int hidden = 0;
};

class PanelTest : public testing::DictationFixture {
 protected:
  // Both delegates are set before the view loads, and loading here lets tests reach outlets such
  // as buttonStop straight away.
  std::shared_ptr<SpeechRecognizerViewController> makePanel() {
    auto panel = SpeechRecognizerViewController::initWithParentViewController(host_);
    panel->setSpeechRecognizerDelegate(results_);
    panel->setSpeechRecognizerViewDelegate(results_);
    panel->loadViewIfNeeded();
    return panel;
  }
  // Speech on the microphone, for runs that end after the speech.
  void speak() {
    wav_ = testing::speakToWav("please help me with my homework", "homework.wav");
    IFlySpeechRecognizer::setMicrophoneFile(wav_);
  }
  double speechSeconds() const { return testing::wavSeconds(wav_); }

  std::shared_ptr<Results> results_ = std::make_shared<Results>();
  std::string wav_;
};

// The guide flag is stored as soon as the guide is shown; until its button is tapped the panel
// stays hidden and nothing listens, then the panel comes in at a bottom constant of 0 and listens.
// Cancelling moves it to -205 with one hide call, and a second showing listens at once with no
// guide.
TEST_F(PanelTest, TheGuideComesOnlyTheFirstTimeAndListeningWaitsForIt) {
  auto panel = makePanel();
  EXPECT_TRUE(panel->view()->isHidden());
  panel->showView();
  EXPECT_TRUE(UserDefaults::standardUserDefaults()->boolForKey("kHasShownSpeechRecognizerGuide"));
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->titleLabel()->text(), "语音使用帮助");
  EXPECT_EQ(alert()->messageLabel()->text(), "1.使用语音输入时，请保证声音清晰\n2.遇到复杂的公式，可以跳过不读哦");
  EXPECT_FALSE(panel->speechRecognizer()->isListening());
  EXPECT_TRUE(panel->view()->isHidden());

  ASSERT_TRUE(UIEventSimulator::tapView(alert()->buttonsAry().at(0)));
  advance(0.5);
  EXPECT_FALSE(panel->view()->isHidden());
  EXPECT_EQ(panel->constraintBottomSpace()->constant(), 0);
  EXPECT_TRUE(panel->speechRecognizer()->isListening());

  UIEventSimulator::tapView(panel->buttonCancel());
  advance(0.5);
  EXPECT_FALSE(panel->isShowing());
  EXPECT_EQ(results_->hidden, 1);
  EXPECT_EQ(panel->constraintBottomSpace()->constant(), -205);

  panel->showView();
  EXPECT_FALSE(alert());
  EXPECT_TRUE(panel->speechRecognizer()->isListening());
}

// Removing the panel while it listens stops the shared recognizer, and no piece reaches the
// delegate from the speech that follows.
TEST_F(PanelTest, APanelThatGoesWhileListeningStopsTheSharedRecognizer) {
  skipGuide();
  speak();
  auto panel = makePanel();
  panel->showView();
  advance(0.5);
  auto recognizer = panel->speechRecognizer();
  ASSERT_TRUE(recognizer->isListening());
  panel->removeFromParentViewController();
  panel.reset();
  EXPECT_FALSE(recognizer->isListening());
  advance(1);
  EXPECT_TRUE(results_->pieces.empty());
}

TEST_F(PanelTest, StatesFollowTheRecognizerFromListeningToTheHiddenPanel) {
  skipGuide();
  speak();
  auto panel = makePanel();
  panel->showView();
  advance(0.5);
  EXPECT_EQ(panel->sRState(), SpeechRecognizerViewController::kListening);
  EXPECT_EQ(panel->labelTitleTips()->text(), "大声读出你的题目吧~");
  EXPECT_EQ(panel->buttonStop()->currentTitle(), "说完了");
  EXPECT_FALSE(panel->imageViewMic()->isHidden());
  EXPECT_FALSE(panel->buttonLanguageSelect()->isHidden());
  EXPECT_TRUE(panel->imageViewLoading()->isHidden());
  EXPECT_EQ(panel->buttonLanguageSelect()->currentTitle(), "普通话");

  // A second into the speech the mic image shows a level above 0.3; stopping switches to
  // recognising, hides the mic and the language button and starts the spinner.
  advance(1.0);  // in the middle of the speech
  EXPECT_GT(panel->imageViewMic()->progress(), 0.3f);
  UIEventSimulator::tapView(panel->buttonStop());
  EXPECT_EQ(panel->sRState(), SpeechRecognizerViewController::kRecognising);
  EXPECT_EQ(panel->labelTitleTips()->text(), "正在识别，请稍候");
  EXPECT_EQ(panel->buttonStop()->currentTitle(), "说完了");
  EXPECT_FALSE(panel->imageViewLoading()->isHidden());
  EXPECT_TRUE(panel->imageViewMic()->isHidden());
  EXPECT_TRUE(panel->buttonLanguageSelect()->isHidden());
  EXPECT_TRUE(panel->imageViewLoading()->layer()->animationForKey("rotateAnimation"));

  // Mandarin has no model here: the run ends with an error and listening
  // starts again half a second later.
  advance(0.1);
  EXPECT_FALSE(panel->speechRecognizer()->isListening());
  advance(0.5);
  EXPECT_TRUE(panel->speechRecognizer()->isListening());
  EXPECT_EQ(panel->sRState(), SpeechRecognizerViewController::kListening);
}

TEST_F(PanelTest, ErrorsShowTheToastAndEitherWaitForARetryOrListenAgain) {
  struct Row {
    const char* name;
    int code;
    bool toast;
    bool noNetwork;
  };
  // 20001 means no network with no toast; 10250 and 10114 also mean no network but with the toast;
  // the other codes leave the state at recognising, show the toast and listen again.
  const Row rows[] = {
      {"no network, quietly", 20001, false, true},
      {"a network error", 10250, true, true},
      {"a session time-out", 10114, true, true},
      {"anything else", 10150, true, false},
      {"Chinese without a model", IFlySpeechError::kErrorUnsupportedLanguage, true, false},
  };
  skipGuide();
  speak();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each run is made to end with this code right after the speech.
    IFlySpeechRecognizer::setFailureCodeForTesting(row.code);
    auto panel = makePanel();
    panel->showView();
    // The end of speech, then at once the error.
    ASSERT_TRUE(advanceUntil([&] { return !panel->speechRecognizer()->isListening(); }, speechSeconds() + 10));
    EXPECT_EQ(panel->sRState(), row.noNetwork ? SpeechRecognizerViewController::kNoNetwork
                                              : SpeechRecognizerViewController::kRecognising);
    EXPECT_TRUE(toasts().empty());
    // The toast does not come with the error itself but within 0.15 s of it.
    advance(0.15);
    if (row.toast) {
      EXPECT_EQ(toasts(), std::vector<std::string>{"哎呀，Kelvito没有听清，请再试一下。"});
    } else {
      EXPECT_TRUE(toasts().empty());
    }
    advance(0.4);
    // By 0.55 s after the error the panel listens again unless there is no network, in which case
    // it waits for the retry button.
    EXPECT_EQ(panel->speechRecognizer()->isListening(), !row.noNetwork);
    if (row.noNetwork) {
      EXPECT_EQ(panel->labelTitleTips()->text(), "网络未连接");
      EXPECT_EQ(panel->buttonStop()->currentTitle(), "重试");
      EXPECT_FALSE(panel->imageViewNoNet()->isHidden());
      UIEventSimulator::tapView(panel->buttonStop());  // retry
      EXPECT_TRUE(panel->speechRecognizer()->isListening());
    }
    EXPECT_EQ(panel->sRState(), SpeechRecognizerViewController::kListening);
    // Hiding and running 5 s lets this row's panel settle before the next row builds a new one.
    panel->hideView();
    advance(5);
  }
}

// Opening the picker stops listening; choosing English stores 1, renames the button, sets en_us
// with an empty accent and listens again, and the stopped run raises no toast.
TEST_F(PanelTest, ChoosingEnglishWhileListeningCancelsQuietlyAndListensInEnglish) {
  skipGuide();
  speak();
  auto panel = makePanel();
  panel->showView();
  advance(1.0);
  UIEventSimulator::tapView(panel->buttonLanguageSelect());
  auto picker = panel->languageSelectViewController();
  EXPECT_FALSE(picker->view()->isHidden());
  EXPECT_TRUE(picker->buttonMandarin()->isSelected());
  EXPECT_FALSE(panel->speechRecognizer()->isListening());

  UIEventSimulator::tapView(picker->buttonEnglish());
  EXPECT_TRUE(picker->view()->isHidden());
  EXPECT_EQ(UserDefaults::standardUserDefaults()->integerForKey("kRecognizeLanguage"), 1);
  EXPECT_EQ(panel->buttonLanguageSelect()->currentTitle(), "英语");
  auto recognizer = panel->speechRecognizer();
  EXPECT_EQ(recognizer->parameterForKey(IFlySpeechConstant::kLanguage), "en_us");
  EXPECT_EQ(recognizer->parameterForKey(IFlySpeechConstant::kAccent), "");
  EXPECT_TRUE(recognizer->isListening());
  advance(1);
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(panel->sRState(), SpeechRecognizerViewController::kListening);
}

TEST_F(PanelTest, PiecesReachTheResultDelegateAsTextAndTheRunEndHidesThePanel) {
  skipGuide();
  speak();
  UserDefaults::standardUserDefaults()->setInteger(1, "kRecognizeLanguage");
  IFlySpeechRecognizer::setEnglishGrammar(
      "#JSGF V1.0;\ngrammar homework;\npublic <s> = please help me with my homework;\n");
  auto panel = makePanel();
  panel->showView();
  advance(speechSeconds() + 9.2);
  // With English and a grammar for the sentence, running past the speech plus 9.2 s ends the run;
  // the result may still need real time, hence the wait of up to 30 s.
  RunLoop::main().runUntil([&] { return !results_->pieces.empty(); }, 30);
  EXPECT_EQ(results_->pieces, std::vector<std::string>{"please help me with my homework"});
  // The single piece comes with isLast true, and half a second later the panel hides with one hide
  // call and no toast.
  EXPECT_EQ(results_->lastFlags, std::vector<bool>{true});
  advance(0.5);
  EXPECT_FALSE(panel->isShowing());
  EXPECT_EQ(results_->hidden, 1);
  EXPECT_TRUE(toasts().empty());
}

// A result entry whose key is JSON without ws becomes one empty piece rather than none.
TEST_F(PanelTest, APieceWithoutWordsIsPassedOnAsEmptyText) {
  auto panel = makePanel();
  Value entry = Value::object();
  entry["{\"sn\":1}"] = "100";
  panel->onResults(Value::array({entry}), false);
  EXPECT_EQ(results_->pieces, std::vector<std::string>{""});
}

// With code 20002 the run ends in the no-network state; before that, a background tap only shows a
// toast saying other actions wait for the recording, and afterwards the same tap closes the panel
// and disables the background tap recognizer.
TEST_F(PanelTest, BackgroundTapsToastWhileBusyAndCloseThePanelWithoutNetwork) {
  skipGuide();
  speak();
  IFlySpeechRecognizer::setFailureCodeForTesting(20002);
  auto panel = makePanel();
  panel->showView();
  advance(0.5);
  UIEventSimulator::tapAtPoint(panel->view(), CGPointMake(160, 100));
  advance(0.05);
  EXPECT_EQ(toasts(), std::vector<std::string>{"录音完成之后才能进行其他操作哦"});
  EXPECT_TRUE(panel->isShowing());

  ASSERT_TRUE(advanceUntil([&] { return panel->sRState() == SpeechRecognizerViewController::kNoNetwork; },
                           speechSeconds() + 10));
  UIEventSimulator::tapAtPoint(panel->view(), CGPointMake(160, 100));
  advance(0.5);
  EXPECT_FALSE(panel->isShowing());
  EXPECT_TRUE(panel->view()->isHidden());
  EXPECT_FALSE(panel->tapBackgroundRecognizer()->isEnabled());
}

// Entering the background while listening acts like the stop button; the test strips the spinner's
// animation to show that returning to the foreground adds rotateAnimation again.
TEST_F(PanelTest, GoingToTheBackgroundWhileListeningActsAsTheStopButton) {
  skipGuide();
  speak();
  auto panel = makePanel();
  reappear();
  panel->showView();
  advance(1.0);
  NotificationCenter::defaultCenter()->post(UIApplicationDidEnterBackgroundNotification);
  EXPECT_EQ(panel->sRState(), SpeechRecognizerViewController::kRecognising);
  panel->imageViewLoading()->layer()->removeAllAnimations();
  NotificationCenter::defaultCenter()->post(UIApplicationWillEnterForegroundNotification);
  EXPECT_TRUE(panel->imageViewLoading()->layer()->animationForKey("rotateAnimation"));
}

// A stored code of 7, outside 0 to 4, leaves the button title and both recognizer parameters
// empty.
TEST_F(PanelTest, AStoredLanguageOutsideTheFiveGivesEmptyParametersAndTitle) {
  UserDefaults::standardUserDefaults()->setInteger(7, "kRecognizeLanguage");
  auto panel = makePanel();
  EXPECT_EQ(panel->buttonLanguageSelect()->currentTitle(), "");
  EXPECT_EQ(panel->speechRecognizer()->parameterForKey(IFlySpeechConstant::kLanguage), "");
  EXPECT_EQ(panel->speechRecognizer()->parameterForKey(IFlySpeechConstant::kAccent), "");
}

// With Sichuanese (4) stored, only its button is selected among codes 0 to 4; cancelling the
// picker hides it and listening resumes.
TEST_F(PanelTest, ThePickerOpenedWithSichuaneseSelectsOnlyThatButton) {
  UserDefaults::standardUserDefaults()->setInteger(4, "kRecognizeLanguage");
  skipGuide();
  auto panel = makePanel();
  panel->showView();
  advance(0.5);
  UIEventSimulator::tapView(panel->buttonLanguageSelect());
  auto picker = panel->languageSelectViewController();
  for (std::int64_t code = 0; code < 5; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(picker->buttonForLanguage(code)->isSelected(), code == 4);
  }
  UIEventSimulator::tapView(picker->buttonCancel());
  EXPECT_TRUE(picker->view()->isHidden());
  EXPECT_TRUE(panel->speechRecognizer()->isListening());
}

}  // namespace
}  // namespace kelvo
