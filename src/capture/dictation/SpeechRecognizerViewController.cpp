/*
 * Builds the full-screen dictation panel over its host and runs one recognition cycle at a time on
 * the recognizer. Its state is listening, recognising or no network, and setState keeps the stop
 * button, tip label, language button and three stacked images in step with it. showView (once the
 * first-use guide is dismissed) slides the panel up through the bottom constraint and starts
 * listening. The recognizer's callbacks then move the state on, pass each result to the result
 * delegate, and on error either wait for a retry or listen again. hideView cancels a live run and
 * marks it canceled so its later error is ignored. After the slide down it tells the view
 * delegate. Picking a language cancels the run, reconfigures the recognizer and listens again.
 */
#include "capture/dictation/SpeechRecognizerViewController.h"

#include <cmath>

#include "capture/dictation/ISRDataHelper.h"
#include "capture/dictation/RecognizeLanguageHelper.h"
#include "capture/dictation/RecognizerFactory.h"
#include "foundation/style/ColorStyle.h"
#include "kit/image/KXProgressImageView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/speech/IFlySpeechError.h"
#include "platform/sdk/speech/IFlySpeechRecognizer.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// Equal in size to kHiddenBottomSpace, so the hidden offset pushes the panel exactly its own
// height below the screen.
constexpr CGFloat kPanelHeight = 205;
// The rotation is added under this key so it can be removed and added again when the app returns
// to the foreground.
constexpr const char* kRotateKey = "rotateAnimation";

// The error codes that mean the network failed: the panel then waits for a
// retry instead of listening again by itself.
bool isNetworkError(int code) {
  // For example, 20002, 10114 and 10250 count as network errors; 10113 and 20004 do not.
  return (code >= 20001 && code <= 20003) || code == 10114 || (code >= 10200 && code <= 10299);
}

}  // namespace

// Binds the action names used by the interface file to the panel's four handlers.
void SpeechRecognizerViewController::registerNib() {
  UINib::registerBuilder(kNibName, buildInterface);
  using P = SpeechRecognizerViewController;
  nameScreenActions(kNibName, screenAction("clickedStop:", &P::clickedStop),
                    screenAction("clickedCancel:", &P::clickedCancel),
                    screenAction("clickedLanguageSelect:", &P::clickedLanguageSelect),
                    screenAction("tapBackground:", &P::tapBackground));
}

NibObjects SpeechRecognizerViewController::buildInterface(const std::shared_ptr<KVCObject>& ownerObject) {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  const CGFloat width = screen.size.width;
  auto view = UIView::create(screen);
  auto background = UIView::create(screen);
  view->addSubview(background);
  auto control = UIView::create(CGRectMake(0, screen.size.height - kPanelHeight, width, kPanelHeight));
  control->setBackgroundColor(UIColor::whiteColor());
  view->addSubview(control);
  auto tips = UILabel::create(CGRectMake(20, 14, width - 40, 24));
  tips->setTextAlignment(NSTextAlignment::Center);
  control->addSubview(tips);
  // The microphone, no-network and loading images share one 80-by-80 frame; setState shows at most
  // one of them.
  auto mic = KXProgressImageView::create(CGRectMake(width / 2 - 40, 46, 80, 80));
  control->addSubview(mic);
  auto noNet = UIImageView::createWithImage(UIImage::imageNamed("image_speech_recognizer_no_net"));
  noNet->setFrame(CGRectMake(width / 2 - 40, 46, 80, 80));
  control->addSubview(noNet);
  auto loading = UIImageView::createWithImage(UIImage::imageNamed("image_speech_recognizer_loading"));
  loading->setFrame(CGRectMake(width / 2 - 40, 46, 80, 80));
  control->addSubview(loading);
  // The panel is white: its buttons' titles are dark, the one that ends the
  // recording in green.
  const UIColor green = ColorStyle::readableGreenColor();
  const UIColor pressed = ColorStyle::readableGreenPressedColor();
  auto language = UIButton::create(CGRectMake(width - 90, 60, 80, 30));
  language->setTitleColor(green, UIControlStateNormal);
  language->setTitleColor(pressed, UIControlStateHighlighted);
  control->addSubview(language);
  auto cancel = UIButton::create(CGRectMake(0, kPanelHeight - 50, width / 2, 50));
  cancel->setTitle("取消", UIControlStateNormal);
  cancel->setTitleColor(UIColor::colorWithWhite(0.4, 1), UIControlStateNormal);
  cancel->setTitleColor(UIColor::blackColor(), UIControlStateHighlighted);
  control->addSubview(cancel);
  auto stop = UIButton::create(CGRectMake(width / 2, kPanelHeight - 50, width / 2, 50));
  stop->setTitleColor(green, UIControlStateNormal);
  stop->setTitleColor(pressed, UIControlStateHighlighted);
  control->addSubview(stop);
  // The panel's bottom edge sits `constant` above the view's bottom.
  auto bottom = NSLayoutConstraint::constraintWithItem(view, NSLayoutAttribute::Bottom, NSLayoutRelation::Equal,
                                                       control, NSLayoutAttribute::Bottom, 1, 0);
  view->addConstraint(bottom);

  if (auto owner = std::dynamic_pointer_cast<SpeechRecognizerViewController>(ownerObject)) {
    owner->viewBackground_ = background;
    owner->viewControl_ = control;
    owner->labelTitleTips_ = tips;
    owner->imageViewMic_ = mic;
    owner->imageViewNoNet_ = noNet;
    owner->imageViewLoading_ = loading;
    owner->buttonLanguageSelect_ = language;
    owner->buttonCancel_ = cancel;
    owner->buttonStop_ = stop;
    owner->constraintBottomSpace_ = bottom;
    // Each button fires its handler on touch-up inside. The background tap is wired separately
    // through a gesture recognizer kept on the owner.
    auto wire = [&](const std::shared_ptr<UIButton>& button, void (SpeechRecognizerViewController::*action)()) {
      addScreenAction(*button, owner, action, UIControlEventTouchUpInside);
    };
    wire(stop, &SpeechRecognizerViewController::clickedStop);
    wire(cancel, &SpeechRecognizerViewController::clickedCancel);
    wire(language, &SpeechRecognizerViewController::clickedLanguageSelect);
    owner->tapBackground_ = UITapGestureRecognizer::create();
    addScreenAction(*owner->tapBackground_, owner, &SpeechRecognizerViewController::tapBackground);
    background->addGestureRecognizer(owner->tapBackground_);
    owner->setView(view);
  }
  return {view};
}

std::shared_ptr<SpeechRecognizerViewController> SpeechRecognizerViewController::initWithParentViewController(
    const std::shared_ptr<UIViewController>& parent) {
  auto panel = std::make_shared<SpeechRecognizerViewController>();
  panel->host_ = parent;
  parent->addChildViewController(panel);
  panel->didMoveToParentViewController(parent);
  panel->isCanceled_ = false;
  panel->sRState_ = kListening;
  // The stored language id is used both for the recognizer and for the button title in
  // viewDidLoad.
  panel->recognizeLanguage_ = UserDefaults::standardUserDefaults()->integerForKey(kRecognizeLanguageKey);
  // The recognizer holds the panel only weakly as its delegate.
  panel->speechRecognizer_ = RecognizerFactory::CreateRecognizer(
      std::weak_ptr<IFlySpeechRecognizerDelegate>(panel), panel->recognizeLanguage_);
  // The picker is a child of the panel, and its choice or cancel comes back through the two picker
  // callbacks.
  panel->picker_ = SRLanguageSelectViewController::initWithParentViewController(panel);
  panel->picker_->setDelegate(std::weak_ptr<SRLanguageSelectDelegate>(panel));
  panel->isShowing_ = false;
  return panel;
}

SpeechRecognizerViewController::SpeechRecognizerViewController() : UIViewController(kNibName) {}

SpeechRecognizerViewController::~SpeechRecognizerViewController() {
  // Removes any application observers still registered, so a notice after teardown cannot reach
  // this panel.
  stopObservingApplication();
  // The recognizer is shared: only a delegate that is this panel is cleared,
  // and a run started for this panel ends with it (nobody would hear it,
  // and its microphone would go on ticking).
  if (speechRecognizer_ && speechRecognizer_->delegate().get() == nullptr) {
    speechRecognizer_->cancel();
    speechRecognizer_->setDelegate({});
  }
}

void SpeechRecognizerViewController::viewDidLoad() {
  if (auto host = host_.lock()) {
    // The panel's root view takes the host's frame and goes on top of the host's view, so its
    // background catches taps over the whole screen.
    view()->setFrame(host->view()->frame());
    host->view()->addSubview(view());
  }
  const std::string name = RecognizeLanguageHelper::getRecognizeLanguageName(recognizeLanguage_);
  buttonLanguageSelect_->setTitle(name, UIControlStateNormal);
  buttonLanguageSelect_->setTitle(name, UIControlStateHighlighted);
  std::vector<std::shared_ptr<UIImage>> frames;
  // Seven frames, 0 through 6, which the microphone view steps through by the progress set in
  // onVolumeChanged.
  for (int i = 0; i <= 6; ++i) frames.push_back(UIImage::imageNamed("image_speech_recognizer_mic_" + std::to_string(i)));
  imageViewMic_->setProgressImages(std::move(frames));
  startRotating();
  // layoutIfNeeded applies the hidden offset at once, so the first show slides up from below
  // instead of from a laid-out position.
  constraintBottomSpace_->setConstant(kHiddenBottomSpace);
  view()->layoutIfNeeded();
  tapBackground_->setEnabled(false);
  // The panel stays hidden and takes no touches until show.
  view()->setUserInteractionEnabled(false);
  view()->setHidden(true);
}

void SpeechRecognizerViewController::startRotating() {
  auto rotate = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
  rotate->setFromValue(0.0);
  rotate->setToValue(2 * M_PI);
  rotate->setDuration(1);
  // HUGE_VAL repeats it endlessly: one full turn per second.
  rotate->setRepeatCount(HUGE_VAL);
  imageViewLoading_->layer()->addAnimation(rotate, kRotateKey);
}

void SpeechRecognizerViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  stopObservingApplication();
  auto center = NotificationCenter::defaultCenter();
  std::weak_ptr<SpeechRecognizerViewController> weak = sharedFromThisAs<SpeechRecognizerViewController>();
  foregroundObserver_ = center->addObserver(UIApplicationWillEnterForegroundNotification, nullptr,
                                            [weak](const Notification&) {
                                              auto me = weak.lock();
                                              if (!me) return;
                                              // Replaces the rotation on return to the foreground
                                              // rather than adding a second one under the same
                                              // key.
                                              me->imageViewLoading_->layer()->removeAnimationForKey(kRotateKey);
                                              me->startRotating();
                                            });
  backgroundObserver_ = center->addObserver(UIApplicationDidEnterBackgroundNotification, nullptr,
                                            [weak](const Notification&) {
                                              auto me = weak.lock();
                                              // Going to the background while listening ends the
                                              // recording as the stop button would; other states
                                              // are left alone.
                                              if (me && me->sRState_ == kListening) me->clickedStop();
                                            });
}

void SpeechRecognizerViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  stopObservingApplication();
}

void SpeechRecognizerViewController::stopObservingApplication() {
  auto center = NotificationCenter::defaultCenter();
  // std::exchange resets each token to 0, the value meaning none registered, so a second call
  // removes nothing.
  if (foregroundObserver_) center->removeObserver(std::exchange(foregroundObserver_, 0));
  if (backgroundObserver_) center->removeObserver(std::exchange(backgroundObserver_, 0));
}

void SpeechRecognizerViewController::showView() {
  // isShowing_ is cleared only when the hide slide has finished, so a call during either slide
  // does nothing.
  if (isShowing_) return;
  isShowing_ = true;
  auto defaults = UserDefaults::standardUserDefaults();
  if (defaults->boolForKey(kHasShownGuideKey)) return show();
  // The guide flag is saved before the alert shows, so the guide appears once even if the app ends
  // before it is dismissed.
  defaults->setBool(true, kHasShownGuideKey);
  defaults->synchronize();
  std::weak_ptr<SpeechRecognizerViewController> weak = sharedFromThisAs<SpeechRecognizerViewController>();
  // The panel opens only when the guide's button is pressed, and not if the panel has been
  // destroyed by then.
  KXAlertView::initWithTitle(kGuideTitle, kGuideMessage, 1, kGuideButton, [weak](std::int64_t) {
    if (auto me = weak.lock()) me->show();
  })->show();
}

void SpeechRecognizerViewController::show() {
  view()->setHidden(false);
  tapBackground_->setEnabled(true);
  auto root = view();
  auto constraint = constraintBottomSpace_;
  UIView::animateWithDuration(
      kSlideSeconds, 0, UIViewAnimationOptionAllowUserInteraction,
      [root, constraint] {
        constraint->setConstant(0);
        root->layoutIfNeeded();
      },
      nullptr);
  view()->setUserInteractionEnabled(true);
  startRecognize();
}

void SpeechRecognizerViewController::startRecognize() {
  // Each start goes back to listening and clears any earlier cancel, so errors of this new run are
  // handled again.
  setState(kListening);
  isCanceled_ = false;
  speechRecognizer_->startListening();
}

void SpeechRecognizerViewController::setState(State state) {
  sRState_ = state;
  // In kNoNetwork the stop button turns into a retry, which clickedStop handles by listening
  // again.
  const char* stop = state == kNoNetwork ? "重试" : "说完了";
  buttonStop_->setTitle(stop, UIControlStateNormal);
  buttonStop_->setTitle(stop, UIControlStateHighlighted);
  labelTitleTips_->setText(state == kListening     ? "大声读出你的题目吧~"
                           : state == kRecognising ? "正在识别，请稍候"
                                                   : "网络未连接");
  buttonLanguageSelect_->setHidden(state != kListening);
  imageViewMic_->setHidden(state != kListening);
  imageViewLoading_->setHidden(state != kRecognising);
  imageViewNoNet_->setHidden(state != kNoNetwork);
}

void SpeechRecognizerViewController::hideView() {
  // isCanceled_ is set before cancel, so an onError arriving after the cancel returns at once
  // instead of retrying. In kNoNetwork there is no run to cancel.
  if (sRState_ == kListening || sRState_ == kRecognising) {
    isCanceled_ = true;
    speechRecognizer_->cancel();
  }
  tapBackground_->setEnabled(false);
  auto root = view();
  auto constraint = constraintBottomSpace_;
  std::weak_ptr<SpeechRecognizerViewController> weak = sharedFromThisAs<SpeechRecognizerViewController>();
  UIView::animateWithDuration(
      kSlideSeconds,
      [root, constraint] {
        constraint->setConstant(kHiddenBottomSpace);
        root->layoutIfNeeded();
      },
      [weak](bool) {
        auto me = weak.lock();
        if (!me) return;
        me->view()->setUserInteractionEnabled(false);
        me->view()->setHidden(true);
        me->isShowing_ = false;
        if (auto d = me->viewDelegate_.lock()) d->speechRecognizerViewControllerOnHide(*me);
      });
}

void SpeechRecognizerViewController::clickedStop() {
  // Stopping ends the recording and lets the recognizer finish the result; while recognising, the
  // button does nothing.
  if (sRState_ == kListening) {
    speechRecognizer_->stopListening();
  } else if (sRState_ == kNoNetwork) {
    startRecognize();
  }
}

void SpeechRecognizerViewController::clickedCancel() { hideView(); }

void SpeechRecognizerViewController::tapBackground() {
  // The background closes the panel only in the no-network state; during a run a toast asks the
  // user to wait.
  if (sRState_ == kNoNetwork) {
    hideView();
  } else {
    KXToast::makeToast(kBusyToast, 0);
  }
}

void SpeechRecognizerViewController::clickedLanguageSelect() {
  // The run is canceled quietly; either picker callback starts a fresh one.
  isCanceled_ = true;
  speechRecognizer_->cancel();
  picker_->showViewWithSelectedLanguage(recognizeLanguage_);
}

void SpeechRecognizerViewController::srLanguageSelectViewController(SRLanguageSelectViewController&,
                                                                    std::int64_t language) {
  recognizeLanguage_ = language;
  auto defaults = UserDefaults::standardUserDefaults();
  // Saved so later panels start with this language.
  defaults->setInteger(language, kRecognizeLanguageKey);
  defaults->synchronize();
  // The recognizer is reconfigured for the new language before listening again.
  RecognizerFactory::setSpeechRecognizer(speechRecognizer_, language);
  const std::string name = RecognizeLanguageHelper::getRecognizeLanguageName(language);
  buttonLanguageSelect_->setTitle(name, UIControlStateNormal);
  buttonLanguageSelect_->setTitle(name, UIControlStateHighlighted);
  startRecognize();
}

void SpeechRecognizerViewController::srLanguageSelectViewControllerOnCancel(SRLanguageSelectViewController&) {
  startRecognize();
}

void SpeechRecognizerViewController::onEndOfSpeech() { setState(kRecognising); }

void SpeechRecognizerViewController::onVolumeChanged(int volume) {
  // Loudness is scaled by 30 into the image's progress: a volume of 15 gives 0.5.
  imageViewMic_->setProgress(static_cast<float>(volume) / 30.0f);
}

void SpeechRecognizerViewController::onResults(const Value& results, bool isLast) {
  std::string json;
  // The pieces of the result are the keys of the first object. They are joined in order into one
  // string, which the helper parses into text.
  if (results.is_array() && !results.empty() && results[0].is_object()) {
    for (const auto& [key, value] : results[0].items()) json += key;
  }
  // A result the helper cannot read passes on as an empty string, still carrying isLast.
  const std::string text = ISRDataHelper::shareInstance()->getResultFromJson(json).value_or("");
  if (auto d = resultDelegate_.lock()) d->speechRecognizerViewController(*this, text, isLast);
}

void SpeechRecognizerViewController::onError(const IFlySpeechError& error) {
  // Errors from a run this panel canceled are ignored.
  if (isCanceled_) return;
  const int code = error.errorCode();
  // A run that ends without error closes the panel.
  if (code == IFlySpeechError::kNoError) return hideView();
  // Every other error toasts after 0.1 s except 20001, which moves to the no-network state without
  // a toast.
  if (code != 20001) {
    dispatchMainAfter(kErrorToastDelay, [] { KXToast::makeToast(kErrorToast, 1); });
  }
  // After a network error, listening waits for the user's retry; any other error restarts
  // listening after 0.5 s if the panel still exists.
  if (isNetworkError(code)) {
    setState(kNoNetwork);
    return;
  }
  std::weak_ptr<SpeechRecognizerViewController> weak = sharedFromThisAs<SpeechRecognizerViewController>();
  dispatchMainAfter(kRetrySeconds, [weak] {
    if (auto me = weak.lock()) me->startRecognize();
  });
}

}  // namespace kelvo
