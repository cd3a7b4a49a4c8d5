// The popup in which the user types an image captcha before the server
// sends an SMS code. It slides up over the screen that shows it, loads the
// captcha picture (on a background queue, through the platform's blocking
// read with the shared cookies, since the server pairs the picture with the
// session), lets the user ask for another one, refuses an empty answer and
// hands the text to its delegate. The owning screen loads one from the
// interface file "CaptchaView" (loadFromNib), holds it and shows it as
// often as the server asks; between showings it is detached and emptied.
// Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class KXImageView;
class UIButton;
class UIControl;
class UILabel;
class UIViewController;

// Every call optional; the text before the popup starts to leave, the
// cancel likewise, the dismissal once it is gone.
class CaptchaViewDelegate {
 public:
  virtual ~CaptchaViewDelegate() = default;
  virtual void captchaViewDidInputCaptcha(const std::string& /*captcha*/) {}
  virtual void captchaViewCanceled() {}
  virtual void captchaViewDismiss() {}
};

class CaptchaView : public UIView, public UITextFieldDelegate {
 public:
  static constexpr const char* kNibName = "CaptchaView";
  static constexpr const char* kCaptchaPath = "mobile/captcha4SMSMsg.json";
  static constexpr const char* kEmptyCaptcha = "验证码不能为空";
  static constexpr double kAnimationSeconds = 0.5;
  // The most characters (UTF-16 units) that can be typed.
  static constexpr std::size_t kMaxLength = 15;

  // Registers the interface file. Part of the library's registration.
  static void registerNib();
  // The last object of the interface file, with its address set.
  static std::shared_ptr<CaptchaView> loadFromNib();
  static std::shared_ptr<CaptchaView> create(CGRect frame) { return make<CaptchaView>(frame); }

  // Not retained.
  void setDelegate(const std::shared_ptr<CaptchaViewDelegate>& delegate) { delegate_ = delegate; }

  // Styles the change button: "换一个" in green with a single underline.
  void setData();
  // Slides up over `screen`'s view, then takes the keyboard and loads a
  // picture.
  void showInViewController(UIViewController& screen);
  // Fades and slides down, then tells the delegate, detaches and empties.
  void dismiss();
  void showErrorMessage();

  // Actions.
  void changeCaptcha(UIControl& sender);
  void handleSure(UIControl& sender);
  void handleCancel(UIControl& sender);

  // Refuses " " and "\n", and any growth past 15 characters.
  bool textField(UITextField& field, NSRange range, const std::string& replacement) override;

  // Outlets.
  const std::shared_ptr<UITextField>& captchaTextField() const { return captchaTextField_; }
  const std::shared_ptr<KXImageView>& captchaImageView() const { return captchaImageView_; }
  const std::shared_ptr<UILabel>& errorLabel() const { return errorLabel_; }
  const std::shared_ptr<UIButton>& buttonChange() const { return buttonChange_; }
  const std::shared_ptr<UIButton>& buttonSure() const { return buttonSure_; }
  const std::shared_ptr<UIButton>& buttonCancel() const { return buttonCancel_; }
  const std::string& captchaURL() const { return captchaURL_; }

 private:
  friend struct CaptchaInterfaceBuilder;

  std::shared_ptr<UITextField> captchaTextField_;
  std::shared_ptr<KXImageView> captchaImageView_;
  std::shared_ptr<UILabel> errorLabel_;
  std::shared_ptr<UIButton> buttonChange_;
  std::shared_ptr<UIButton> buttonSure_;
  std::shared_ptr<UIButton> buttonCancel_;
  std::string captchaURL_;
  std::weak_ptr<CaptchaViewDelegate> delegate_;
};

}  // namespace kelvo
