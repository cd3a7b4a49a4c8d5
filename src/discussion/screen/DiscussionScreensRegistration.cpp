#include "discussion/screen/DiscussionScreensRegistration.h"

#include "discussion/screen/TeacherAnswerViewController.h"

namespace kelvo {

void registerDiscussionScreens() { TeacherAnswerViewController::registerClass(); }

}  // namespace kelvo
