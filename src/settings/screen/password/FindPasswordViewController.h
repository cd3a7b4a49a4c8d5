// A new password for an account through the phone number bound to it: the
// server sends a six-digit code by SMS (asking first for an image captcha
// when it wants one), the user types it with a new password, and on success
// the phone number and the new digest become the ordinary login record and
// a completion panel offers to log in at once, which closes the whole
// login flow. Pushed inside the login flow from its interface file
// "FindPasswordViewController" (built in code). Main thread.
#pragma once

#include <cstdint>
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
class KXNaviView;
class UIButton;
class UIControl;
class UIView;

class FindPasswordViewController : public BaseViewController,
                                   public UITextFieldDelegate,
                                   public SendSMSCaptchaDelegate,
                                   public FindPasswordByPhoneDelegate,
                                   public CaptchaViewDelegate {
 public:
  static constexpr const char* kName = "FindPasswordViewController";
  static constexpr const char* kTitle = "找回密码";
  static constexpr const char* kEventId = "1802";
  static constexpr const char* kBadPhone = "请输入正确格式的手机号码哦~";
  static constexpr const char* kBadCaptcha = "请输入您收到的6位数字验证码";
  static constexpr const char* kBadPassword = "密码只能包含字母和数字，长度6至16位哦~";
  // The server wants an image captcha before it sends the code.
  static constexpr std::int64_t kImageCaptchaWanted = PhoneCodeForm::kImageCaptchaWanted;

  FindPasswordViewController();
  ~FindPasswordViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // Actions.
  void actionButtonSMSCaptchaTouchUpInside(UIControl& sender);
  void actionButtonCommitTouchUpInside(UIControl& sender);
  void actionCompleted(UIControl& sender);
  // Return key: phone -> code -> password -> keyboard folded.
  void actionTextFieldDidEndOnExit(UIControl& sender);
  // The keyboard fold tap's action.
  void tapCancelKeyboard();
  void dismissKeyboard();

  // 1 bad phone number, 2 bad code, 3 bad password, 0 all valid.
  int isLegalInput() const;

  bool textField(UITextField& field, NSRange range, const std::string& replacement) override;
  bool textFieldShouldReturn(UITextField&) override { return true; }

  // SendSMSCaptchaDelegate.
  void didSendSMSCaptchaSuccess(const std::string& phone) override;
  void didSendSMSCaptchaFail(const std::shared_ptr<ServiceResultObject>& result, const std::string& phone) override;
  // FindPasswordByPhoneDelegate.
  void didFindPasswordByPhoneSuccess() override;
  void didFindPasswordByPhoneFail(const UserServiceResult& result) override;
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
  const std::shared_ptr<UIView>& viewCompleted() const { return viewCompleted_; }
  const std::shared_ptr<UIButton>& buttonCompleted() const { return buttonCompleted_; }
  const std::shared_ptr<CaptchaView>& captchaView() const { return form_.captchaView(); }
  const std::shared_ptr<KeyboardFoldTap>& keyboardTap() const { return keyboardTap_; }

 private:
  friend struct FindPasswordInterfaceBuilder;
  void showCompleted();

  std::shared_ptr<UIView> mainView_;
  std::shared_ptr<UIButton> buttonCommit_;
  std::shared_ptr<UIView> viewCompleted_;
  std::shared_ptr<UIButton> buttonCompleted_;
  std::shared_ptr<KXNaviView> naviView_;
  std::shared_ptr<KeyboardFoldTap> keyboardTap_;
  std::shared_ptr<KXLoadingView> loadingView_;
  // The phone, code and password fields with the code request and its wait.
  PhoneCodeForm form_;
  // The phone number of the last commit and the digest of its password.
  std::string talletID_;
  std::string password_;
  bool findingPassword_ = false;
};

}  // namespace kelvo
