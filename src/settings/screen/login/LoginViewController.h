// The ordinary first screen of the login flow: an account (a Tallet number,
// or the phone number a reset by phone put on record) and a password. It
// opens pre-filled from the ordinary login record (the marker "********"
// standing for the stored digest) and fills again on every appearance, so
// a record written meanwhile shows at once. A login writes the record and
// closes the whole flow; a failure alerts and keeps fields and records.
// Made from its interface file "LoginViewController" (built in code); one
// per presentation of the flow or push from the account choice. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/UITextField.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KeyboardFoldTap;
class KXNaviView;
class UIButton;
class UIControl;
class UIView;

class LoginViewController : public BaseViewController, public UITextFieldDelegate {
 public:
  static constexpr const char* kTitle = "账号登录";

  LoginViewController();
  ~LoginViewController() override;
  // Registers the screen and its interface file.
  static void registerClass();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Actions.
  void actionButtonLogin(UIControl& sender);
  void actionButtonForgetPassword(UIControl& sender);
  void actionButtonRegister(UIControl& sender);
  // The return key: account field -> password field; password field -> the
  // login button's touch-up-inside.
  void actionTextFieldDidEndOnExit(UIControl& sender);
  // The keyboard fold tap's action.
  void handleHidenKeyboard();
  void dismissKeyboard();

  // Refuses a replacement that is exactly one space.
  bool textField(UITextField& field, NSRange range, const std::string& replacement) override;

  // Outlets.
  const std::shared_ptr<UITextField>& textFieldUserID() const { return textFieldUserID_; }
  const std::shared_ptr<UITextField>& textFieldPassword() const { return textFieldPassword_; }
  const std::shared_ptr<UIButton>& buttonLogin() const { return buttonLogin_; }
  const std::shared_ptr<UIButton>& buttonForgetPassword() const { return buttonForgetPassword_; }
  const std::shared_ptr<UIView>& mainView() const { return mainView_; }
  const std::shared_ptr<KXNaviView>& naviView() const { return naviView_; }
  const std::shared_ptr<KeyboardFoldTap>& keyboardTap() const { return keyboardTap_; }

 private:
  friend struct LoginInterfaceBuilder;
  void initializeAccountInfo();
  void initializeDisplayInfo();
  void requestLogin();

  std::shared_ptr<UITextField> textFieldUserID_;
  std::shared_ptr<UITextField> textFieldPassword_;
  std::shared_ptr<UIButton> buttonLogin_;
  std::shared_ptr<UIButton> buttonForgetPassword_;
  std::shared_ptr<UIButton> buttonRegister_;
  std::shared_ptr<UIView> mainView_;
  std::shared_ptr<KXNaviView> naviView_;
  std::shared_ptr<KeyboardFoldTap> keyboardTap_;
  // The stored account and digest, read at load and at every appearance.
  std::optional<std::string> talletID_;
  std::optional<std::string> password_;
};

}  // namespace kelvo
