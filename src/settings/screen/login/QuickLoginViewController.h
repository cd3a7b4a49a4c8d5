// The login screen of the quick account (an account whose password the user
// never chose, left on the phone by an earlier release). Until a password
// of the user's own has been set it shows the set-password panel, which
// sends the stored digest as the old password; afterwards the login panel,
// whose login moves the quick account into the ordinary login record and
// closes the flow. Made from its interface file "QuickLoginViewController"
// (built in code) as the flow's first screen or pushed by the account
// choice. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/user/UserServiceDelegates.h"
#include "platform/uikit/UITextField.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KeyboardFoldTap;
class KXLoadingView;
class UIButton;
class UIControl;
class UILabel;
class UIView;

class QuickLoginViewController : public BaseViewController,
                                 public UITextFieldDelegate,
                                 public ResetPasswordDelegate {
 public:
  static constexpr const char* kTitle = "快速登录";
  static constexpr const char* kEmptyNewPassword = "请输入密码哦！";
  static constexpr const char* kDifferentPasswords = "两次输入的密码不一样哦！";
  static constexpr const char* kBadPassword = "密码只能包含6-16位数字和字母哦~";

  QuickLoginViewController();
  ~QuickLoginViewController() override;
  // Registers the screen and its interface file.
  static void registerClass();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Actions.
  void actionButtonLogin(UIControl& sender);
  void actionButtonSetPassword(UIControl& sender);
  void actionButtonForgetPassword(UIControl& sender);
  void actionButtonRegister(UIControl& sender);
  // Return key: account -> password, set -> confirm, password or confirm ->
  // keyboard folded.
  void actionTextFieldEndOnExit(UIControl& sender);
  // The keyboard fold tap's action.
  void handleHidenKeyboard();
  void dismissKeyboard();

  bool textField(UITextField& field, NSRange range, const std::string& replacement) override;
  // ResetPasswordDelegate.
  void didResetPasswordSuccess(const std::string& talletId, const std::string& newDigest) override;
  void didResetPasswordFail(const UserServiceResult& result, const std::string& talletId) override;

  // Outlets.
  const std::shared_ptr<UIView>& viewLogin() const { return viewLogin_; }
  const std::shared_ptr<UIView>& viewSetPassword() const { return viewSetPassword_; }
  const std::shared_ptr<UITextField>& textFieldTalletID() const { return textFieldTalletID_; }
  const std::shared_ptr<UITextField>& textFieldPassword() const { return textFieldPassword_; }
  const std::shared_ptr<UILabel>& labelTalletID() const { return labelTalletID_; }
  const std::shared_ptr<UITextField>& textFieldSetPassword() const { return textFieldSetPassword_; }
  const std::shared_ptr<UITextField>& textFieldConfirmPassword() const { return textFieldConfirmPassword_; }
  const std::shared_ptr<UIButton>& buttonLogin() const { return buttonLogin_; }
  const std::shared_ptr<UIButton>& buttonSetPassword() const { return buttonSetPassword_; }
  const std::shared_ptr<KeyboardFoldTap>& keyboardTap() const { return keyboardTap_; }
  // The panel shown now (one of the two).
  std::shared_ptr<UIView> shownPanel() const;

 private:
  friend struct QuickLoginInterfaceBuilder;
  void initializeAccountInfo();
  void initializeDisplayInfo();
  void initializeContentView();
  void requestSetPassword();

  std::shared_ptr<UIView> panelHolder_;
  std::shared_ptr<UIView> viewLogin_;
  std::shared_ptr<UIView> viewSetPassword_;
  std::shared_ptr<UITextField> textFieldTalletID_;
  std::shared_ptr<UITextField> textFieldPassword_;
  std::shared_ptr<UILabel> labelTalletID_;
  std::shared_ptr<UITextField> textFieldSetPassword_;
  std::shared_ptr<UITextField> textFieldConfirmPassword_;
  std::shared_ptr<UIButton> buttonLogin_;
  std::shared_ptr<UIButton> buttonSetPassword_;
  std::shared_ptr<KeyboardFoldTap> keyboardTap_;
  std::shared_ptr<KXLoadingView> loadingView_;
  // The quick account's number and stored digest.
  std::string talletID_;
  std::optional<std::string> password_;
  bool settingPassword_ = false;
};

}  // namespace kelvo
