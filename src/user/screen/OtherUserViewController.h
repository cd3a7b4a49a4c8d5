// Another user's profile screen. For now its interface file shows the title
// and the user's name; the profile, trends and lists come with the user
// area's own work. Made with initWithOtherUser: and pushed. Main thread.
#pragma once

#include <memory>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class User;

class OtherUserViewController : public BaseViewController {
 public:
  static constexpr const char* kName = "OtherUserViewController";
  static constexpr const char* kTitle = "个人主页";

  explicit OtherUserViewController(std::shared_ptr<User> otherUser);
  ~OtherUserViewController() override;
  // Registers the screen ("initWithOtherUser:") and its interface file.
  static void registerClass();

  void viewDidLoad() override;

  const std::shared_ptr<User>& otherUser() const { return otherUser_; }

 private:
  std::shared_ptr<User> otherUser_;
};

}  // namespace kelvo
