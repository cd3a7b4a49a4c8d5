#include "discussion/screen/DiscussionScreensRegistration.h"

#include "discussion/screen/DiscussViewController.h"
#include "discussion/screen/TeacherAnswerViewController.h"
#include "discussion/screen/TeacherInfoViewController.h"

namespace kelvo {

void registerDiscussionScreens() {
  DiscussViewController::registerClass();
  TeacherAnswerViewController::registerClass();
  TeacherInfoViewController::registerClass();
}

}  // namespace kelvo
