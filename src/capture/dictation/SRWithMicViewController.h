// The microphone entry a screen attaches to one of its text inputs: it
// floats at the bottom of the host screen riding on the keyboard; a tap
// hides the keyboard and opens the dictation panel; recognised text goes in
// at the text input's selection while the whole text stays within the
// length limit; when the panel closes the keyboard comes back. While the
// keyboard or the panel is up the host's swipe-back is off. Loaded from its
// interface file "SRWithMicViewController"; one per text input, a child of
// the host screen. Main thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "capture/dictation/SpeechRecognizerViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class SRWithMicViewController;
class UIButton;
class UIResponder;

class SRWithMicViewControllerDelegate {
 public:
  virtual ~SRWithMicViewControllerDelegate() = default;
  virtual void srWithMicViewControllerClickMicButton(SRWithMicViewController& entry) { (void)entry; }
};

class SRWithMicViewController : public UIViewController,
                                public SpeechRecognizerDelegate,
                                public SpeechRecognizerViewDelegate {
 public:
  static constexpr const char* kNibName = "SRWithMicViewController";
  // The alert's title; %ld is the limit.
  static constexpr const char* kTooLongFormat = "输入的文字太长了，不要超过%ld个字哦!";
  static constexpr const char* kTooLongButton = "好吧";

  static void registerNib();
  // Loads the entry (its view goes onto the host's view, the panel is made
  // with the host as parent) and makes it a child of `parent`.
  // `firstResponder` (a text field or text view) is not held.
  static std::shared_ptr<SRWithMicViewController> initWithParentViewController(
      const std::shared_ptr<UIViewController>& parent, const std::shared_ptr<UIResponder>& firstResponder);

  SRWithMicViewController();
  ~SRWithMicViewController() override;

  // Largest text length (UTF-16 units, line feeds not counted) after an
  // insertion; 2147483647 unless set.
  void setTextLengthLimit(std::int64_t limit) { textLengthLimit_ = limit; }
  std::int64_t textLengthLimit() const { return textLengthLimit_; }
  void setDelegate(std::weak_ptr<SRWithMicViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  // Centres the entry horizontally on the host's view, at the bottom of the
  // screen. The host calls it each time it is about to appear.
  void setPosition();
  // The microphone's action.
  void showSpeechView();

  // Whether prefix + piece + suffix, line feeds removed, stays within the
  // limit.
  bool isTextLengthLimitLeagalStringPre(const std::string& prefix, const std::string& piece,
                                        const std::string& suffix) const;

  void speechRecognizerViewController(SpeechRecognizerViewController& panel, const std::string& result,
                                      bool isLast) override;
  void speechRecognizerViewControllerOnHide(SpeechRecognizerViewController& panel) override;

  const std::shared_ptr<SpeechRecognizerViewController>& speechRecognizerViewController() const { return panel_; }
  const std::shared_ptr<UIButton>& buttonMic() const { return buttonMic_; }
  bool isShowingKeyboard() const { return isShowingKeyboard_; }
  bool isShowingShowingSRView() const { return isShowingShowingSRView_; }
  bool isGoingToShowSRView() const { return isGoingToShowSRView_; }
  double viewOffSet() const { return viewOffSet_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  static NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner);
  void updateSwipeBack();
  void openPanel();
  void keyboardWillShow(const Notification& n);
  void keyboardDidHide(const Notification& n);
  void keyboardWillChangeFrame(const Notification& n);
  void keyboardWillHide(const Notification& n);
  void stopObservingKeyboard();

  std::int64_t textLengthLimit_ = std::numeric_limits<std::int32_t>::max();
  std::weak_ptr<SRWithMicViewControllerDelegate> delegate_;
  std::weak_ptr<UIResponder> firstResponder_;
  std::weak_ptr<UIViewController> host_;
  std::shared_ptr<SpeechRecognizerViewController> panel_;
  std::shared_ptr<UIButton> buttonMic_;
  double viewOffSet_ = 0;
  bool isGoingToShowSRView_ = false;
  bool isShowingKeyboard_ = false;
  bool isShowingShowingSRView_ = false;
  std::vector<ObserverToken> keyboardObservers_;
};

}  // namespace kelvo
