// A teacher's profile screen, known by the teacher's user id. For now its
// interface file shows the title; the profile comes with the teacher
// screens' own work. Made with initWithUserId: (by name, from the rows that
// show a teacher) and pushed. Main thread.
#pragma once

#include <memory>
#include <string>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class TeacherInfoViewController : public BaseViewController {
 public:
  static constexpr const char* kName = "TeacherInfoViewController";
  static constexpr const char* kTitle = "老师主页";

  TeacherInfoViewController();
  ~TeacherInfoViewController() override;
  static std::shared_ptr<TeacherInfoViewController> initWithUserId(std::string userId);
  // Registers the screen ("initWithUserId:") and its interface file.
  static void registerClass();

  const std::string& userId() const { return userId_; }

 private:
  std::string userId_;
};

}  // namespace kelvo
