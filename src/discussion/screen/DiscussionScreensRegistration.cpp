#include "discussion/screen/DiscussionScreensRegistration.h"

#include "discussion/screen/DiscussViewController.h"
#include "discussion/screen/TeacherAnswerViewController.h"

namespace kelvo {

void registerDiscussionScreens() {
  DiscussViewController::registerClass();
  TeacherAnswerViewController::registerClass();
}

}  // namespace kelvo
