// The login screen for logging in with an account number and password.
// For now it shows its title; the login itself comes with the login
// screens' own work. Made from its interface file.
#pragma once

#include <memory>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class UILabel;

class LoginViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "登录";

  LoginViewController();
  // Registers the screen and its interface file.
  static void registerClass();

  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  void setTitleLabel(std::shared_ptr<UILabel> label) { titleLabel_ = std::move(label); }

 private:
  std::shared_ptr<UILabel> titleLabel_;
};

}  // namespace kelvo
