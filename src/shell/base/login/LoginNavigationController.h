// The navigation controller of the login flow. Every screen that needs a
// logged-in user presents one, directly or by name ("init"). Its first
// screen follows the login record on the phone: both "LoginUserAutoID" and
// "LoginUserID" stored, the choice between the two accounts; only the quick
// account, the quick login; otherwise the account and password login.
// Every dismissal sent to it tells its delegate first, with the opener's
// key. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/base/BaseNavigationViewController.h"

namespace kelvo {

class LoginNavigationControllerDelegate;

class LoginNavigationController : public BaseNavigationViewController {
 public:
  static constexpr const char* kLoginUserAutoID = "LoginUserAutoID";
  static constexpr const char* kLoginUserID = "LoginUserID";

  // initWithNibName:bundle: (no first screen).
  LoginNavigationController();

  // Registers the class in the screen table ("init" chooses the first
  // screen).
  static void registerClass();

  // init: the first screen chosen by the login record, the bar hidden.
  static std::shared_ptr<LoginNavigationController> initAccordingToLoginRecord();
  static std::shared_ptr<LoginNavigationController> initAccordingToLoginRecordWithKey(std::string key);
  // The registered name of the first login screen for the stored record.
  static std::string firstScreenName();

  std::shared_ptr<LoginNavigationControllerDelegate> loginNavigationDelegate() const {
    return loginNavigationDelegate_.lock();
  }
  void setLoginNavigationDelegate(const std::shared_ptr<LoginNavigationControllerDelegate>& delegate) {
    loginNavigationDelegate_ = delegate;
  }
  const std::optional<std::string>& key() const { return key_; }
  void setKey(std::optional<std::string> key) { key_ = std::move(key); }

  void viewDidLoad() override;
  // Animated dismissal.
  void dismiss();
  // Tells the delegate (keyless, then with the key), then dismisses.
  void dismissViewControllerAnimated(bool animated, Completion completion = nullptr) override;

 private:
  std::weak_ptr<LoginNavigationControllerDelegate> loginNavigationDelegate_;
  std::optional<std::string> key_;
};

}  // namespace kelvo
