// The older phone registration form: phone number, SMS code (with an image
// captcha when the server asks for one) and password, no nickname, through
// the delegate services. After success it shows the assigned account number
// on a completion view whose button logs in and closes the login flow. No
// screen opens it; it is reached by its class name. Its interface file
// "RegisterViewController" is built in code. Main thread.
#pragma once

#include <memory>
#include <string>

#include "account/common/SendSMSCaptchaDelegate.h"
#include "account/user/UserServiceDelegates.h"
#include "platform/uikit/UITextField.h"
#include "settings/screen/form/CaptchaView.h"
#include "settings/screen/form/PhoneCodeForm.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KeyboardFoldTap;
class KXLoadingView;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UILabel;
class UIView;

class RegisterViewController : public BaseViewController,
                               public UITextFieldDelegate,
                               public RegisterUserDelegate,
                               public CaptchaViewDelegate,
                               public SendSMSCaptchaDelegate {
 public:
  static constexpr const char* kName = "RegisterViewController";
  static constexpr const char* kTitle = "手机号注册";
  static constexpr const char* kCompleteFormat = "注册成功，您的Tallet号为：%@\n现在您可以使用Tallet号或手机号进行登录。";
  static constexpr std::int64_t kImageCaptchaWanted = PhoneCodeForm::kImageCaptchaWanted;

  RegisterViewController();
  ~RegisterViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // Actions.
  void actionButtonSMSCaptchaTouchUpInside(UIControl& sender);
  void actionButtonCommitTouchUpInside(UIControl& sender);
  void actionButtonCompleted(UIControl& sender);
  // Return key: phone -> SMS code -> password -> keyboard folded.
  void actionTextFieldDidEndOnExit(UIControl& sender);
  void handleTapUserAgreement(UIGestureRecognizer& sender);
  // The keyboard fold tap's action.
  void tapCancelKeyboard();
  void dismissKeyboard();

  // 1 bad phone number, 2 bad SMS code, 3 bad password, 0 all valid.
  int isLegalInput() const;

  // Only a replacement of exactly " " is refused.
  bool textField(UITextField& field, NSRange range, const std::string& replacement) override;
  bool textFieldShouldReturn(UITextField&) override { return true; }

  // SendSMSCaptchaDelegate.
  void didSendSMSCaptchaSuccess(const std::string& phone) override;
  void didSendSMSCaptchaFail(const std::shared_ptr<ServiceResultObject>& result, const std::string& phone) override;
  // RegisterUserDelegate.
  void didRegisterSuccess(const std::string& phone, const std::string& talletId, const std::string& digest) override;
  void didRegisterFail(const UserServiceResult& result, const std::string& phone) override;
  // CaptchaViewDelegate.
  void captchaViewDidInputCaptcha(const std::string& captcha) override;
  void captchaViewCanceled() override;
  void captchaViewDismiss() override;

  // Outlets.
  const std::shared_ptr<UITextField>& textFieldPhoneNum() const { return form_.fields().phone; }
  const std::shared_ptr<UITextField>& textFieldSMSCaptcha() const { return form_.fields().code; }
  const std::shared_ptr<UITextField>& textFieldPassword() const { return form_.fields().password; }
  const std::shared_ptr<UIButton>& buttonSMSCaptcha() const { return form_.fields().codeButton; }
  const std::shared_ptr<UIButton>& buttonCommit() const { return buttonCommit_; }
  const std::shared_ptr<UILabel>& labelUserAgreement() const { return labelUserAgreement_; }
  const std::shared_ptr<UIView>& viewCompleted() const { return viewCompleted_; }
  const std::shared_ptr<UILabel>& labelComplete() const { return labelComplete_; }
  const std::shared_ptr<UIButton>& buttonCompleted() const { return buttonCompleted_; }
  const std::shared_ptr<CaptchaView>& captchaView() const { return form_.captchaView(); }
  const std::string& talletID() const { return talletID_; }

 private:
  friend struct RegisterInterfaceBuilder;

  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UIButton> buttonCommit_;
  std::shared_ptr<UILabel> labelUserAgreement_;
  std::shared_ptr<UIView> viewCompleted_;
  std::shared_ptr<UILabel> labelComplete_;
  std::shared_ptr<UIButton> buttonCompleted_;
  std::shared_ptr<KeyboardFoldTap> keyboardTap_;
  std::shared_ptr<KXLoadingView> loadingView_;
  // The phone, code and password fields with the code request and its wait.
  PhoneCodeForm form_;
  // The phone number while registering; the assigned number after success.
  std::string talletID_;
  // The digest of the typed password.
  std::string password_;
  bool registering_ = false;
};

}  // namespace kelvo
