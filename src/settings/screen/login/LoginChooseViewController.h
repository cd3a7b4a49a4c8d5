// The login screen for the choice between the two accounts stored on the phone (the
// quick account and the account the user logged in with).
// For now it shows its title; the login itself comes with the login
// screens' own work. Made from its interface file.
#pragma once

#include <memory>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class UILabel;

class LoginChooseViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "选择账号登录";

  LoginChooseViewController();
  // Registers the screen and its interface file.
  static void registerClass();

  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  void setTitleLabel(std::shared_ptr<UILabel> label) { titleLabel_ = std::move(label); }

 private:
  std::shared_ptr<UILabel> titleLabel_;
};

}  // namespace kelvo
