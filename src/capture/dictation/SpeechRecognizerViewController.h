// The dictation panel: slides up from the bottom of its host screen, drives
// the shared speech recognizer, shows whether it listens, recognises or has
// no network, follows the loudness with a microphone picture, lets the user
// pick one of five languages and hands every recognised piece of text to its
// result delegate. Loaded from its interface file
// "SpeechRecognizerViewController"; one per dictation entry, a child of the
// host screen, its view on top of the host's view (hidden until first
// shown). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "capture/dictation/SRLanguageSelectViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/speech/IFlySpeechRecognizerDelegate.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class IFlySpeechRecognizer;
class KXProgressImageView;
class NSLayoutConstraint;
class SpeechRecognizerViewController;
class UIButton;
class UIImageView;
class UILabel;
class UITapGestureRecognizer;

class SpeechRecognizerDelegate {
 public:
  virtual ~SpeechRecognizerDelegate() = default;
  virtual void speechRecognizerViewController(SpeechRecognizerViewController& panel, const std::string& result,
                                              bool isLast) = 0;
};

class SpeechRecognizerViewDelegate {
 public:
  virtual ~SpeechRecognizerViewDelegate() = default;
  virtual void speechRecognizerViewControllerOnHide(SpeechRecognizerViewController& panel) = 0;
};

class SpeechRecognizerViewController : public UIViewController,
                                       public IFlySpeechRecognizerDelegate,
                                       public SRLanguageSelectDelegate {
 public:
  static constexpr const char* kNibName = "SpeechRecognizerViewController";
  static constexpr const char* kRecognizeLanguageKey = "kRecognizeLanguage";
  static constexpr const char* kHasShownGuideKey = "kHasShownSpeechRecognizerGuide";
  static constexpr const char* kGuideTitle = "语音使用帮助";
  static constexpr const char* kGuideMessage = "1.使用语音输入时，请保证声音清晰\n2.遇到复杂的公式，可以跳过不读哦";
  static constexpr const char* kGuideButton = "我知道了";
  static constexpr const char* kBusyToast = "录音完成之后才能进行其他操作哦";
  static constexpr const char* kErrorToast = "哎呀，Kelvito没有听清，请再试一下。";
  // The panel's bottom offset, hidden and shown, and the time of the slide.
  static constexpr double kHiddenBottomSpace = -205;
  static constexpr double kSlideSeconds = 0.35;
  static constexpr double kRetrySeconds = 0.5;
  static constexpr double kErrorToastDelay = 0.1;

  enum State : std::int64_t { kListening = 0, kRecognising = 1, kNoNetwork = 2 };

  static void registerNib();
  // Made with the host as parent: the stored language, the recognizer
  // configured for it, and the language picker.
  static std::shared_ptr<SpeechRecognizerViewController> initWithParentViewController(
      const std::shared_ptr<UIViewController>& parent);

  SpeechRecognizerViewController();
  ~SpeechRecognizerViewController() override;

  void setSpeechRecognizerDelegate(std::weak_ptr<SpeechRecognizerDelegate> d) { resultDelegate_ = std::move(d); }
  void setSpeechRecognizerViewDelegate(std::weak_ptr<SpeechRecognizerViewDelegate> d) { viewDelegate_ = std::move(d); }

  // Shows the panel (the first-use guide first, once ever) and listens;
  // nothing while showing.
  void showView();
  // Cancels listening or recognising, then slides the panel away.
  void hideView();
  void startRecognize();
  bool isShowing() const { return isShowing_; }

  // Interface actions.
  void clickedStop();
  void clickedCancel();
  void clickedLanguageSelect();
  void tapBackground();

  // The recognizer's callbacks.
  void onError(const IFlySpeechError& error) override;
  void onResults(const Value& results, bool isLast) override;
  void onEndOfSpeech() override;
  void onVolumeChanged(int volume) override;
  // The picker's.
  void srLanguageSelectViewController(SRLanguageSelectViewController& picker, std::int64_t language) override;
  void srLanguageSelectViewControllerOnCancel(SRLanguageSelectViewController& picker) override;

  std::int64_t sRState() const { return sRState_; }
  std::int64_t recognizeLanguage() const { return recognizeLanguage_; }
  bool isCanceled() const { return isCanceled_; }
  const std::shared_ptr<IFlySpeechRecognizer>& speechRecognizer() const { return speechRecognizer_; }
  const std::shared_ptr<SRLanguageSelectViewController>& languageSelectViewController() const { return picker_; }
  // Outlets.
  const std::shared_ptr<UILabel>& labelTitleTips() const { return labelTitleTips_; }
  const std::shared_ptr<KXProgressImageView>& imageViewMic() const { return imageViewMic_; }
  const std::shared_ptr<UIImageView>& imageViewNoNet() const { return imageViewNoNet_; }
  const std::shared_ptr<UIImageView>& imageViewLoading() const { return imageViewLoading_; }
  const std::shared_ptr<UIButton>& buttonStop() const { return buttonStop_; }
  const std::shared_ptr<UIButton>& buttonCancel() const { return buttonCancel_; }
  const std::shared_ptr<UIButton>& buttonLanguageSelect() const { return buttonLanguageSelect_; }
  const std::shared_ptr<UIView>& viewControl() const { return viewControl_; }
  const std::shared_ptr<UIView>& viewBackground() const { return viewBackground_; }
  const std::shared_ptr<UITapGestureRecognizer>& tapBackgroundRecognizer() const { return tapBackground_; }
  const std::shared_ptr<NSLayoutConstraint>& constraintBottomSpace() const { return constraintBottomSpace_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

 private:
  static NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner);
  void show();
  void setState(State state);
  void startRotating();
  void stopObservingApplication();

  std::weak_ptr<SpeechRecognizerDelegate> resultDelegate_;
  std::weak_ptr<SpeechRecognizerViewDelegate> viewDelegate_;
  std::weak_ptr<UIViewController> host_;
  bool isShowing_ = false;
  bool isCanceled_ = false;
  std::int64_t sRState_ = kListening;
  std::int64_t recognizeLanguage_ = 0;
  std::shared_ptr<IFlySpeechRecognizer> speechRecognizer_;
  std::shared_ptr<SRLanguageSelectViewController> picker_;
  std::shared_ptr<UILabel> labelTitleTips_;
  std::shared_ptr<KXProgressImageView> imageViewMic_;
  std::shared_ptr<UIImageView> imageViewNoNet_;
  std::shared_ptr<UIImageView> imageViewLoading_;
  std::shared_ptr<UIButton> buttonStop_;
  std::shared_ptr<UIButton> buttonCancel_;
  std::shared_ptr<UIButton> buttonLanguageSelect_;
  std::shared_ptr<UIView> viewControl_;
  std::shared_ptr<UIView> viewBackground_;
  std::shared_ptr<UITapGestureRecognizer> tapBackground_;
  std::shared_ptr<NSLayoutConstraint> constraintBottomSpace_;
  ObserverToken foregroundObserver_ = 0;
  ObserverToken backgroundObserver_ = 0;
};

}  // namespace kelvo
