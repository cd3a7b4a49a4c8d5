// The personal information list of a user (whose: setCurrentUser). For now
// its interface file shows the title; the rows come with the profile
// screen's own work. Made from its interface file
// "ModifyUserInfoViewController" and pushed. Main thread.
#pragma once

#include <memory>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class User;

class ModifyUserInfoViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "个人信息";

  ModifyUserInfoViewController();
  // Registers the screen and its interface file.
  static void registerClass();

  const std::shared_ptr<User>& currentUser() const { return currentUser_; }
  void setCurrentUser(std::shared_ptr<User> user) { currentUser_ = std::move(user); }

 private:
  std::shared_ptr<User> currentUser_;
};

}  // namespace kelvo
