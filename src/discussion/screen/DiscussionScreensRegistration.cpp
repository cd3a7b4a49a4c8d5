#include "discussion/screen/DiscussionScreensRegistration.h"

#include "capture/voice/AudioPlayerViewController.h"
#include "discussion/screen/DiscussViewController.h"
#include "discussion/screen/InquiryPlayerManager.h"
#include "discussion/screen/TeacherAnswerViewController.h"

namespace kelvo {

void registerDiscussionScreens() {
  AudioPlayerViewController::registerNibNamed(InquiryPlayerManager::kNibName);
  DiscussViewController::registerClass();
  TeacherAnswerViewController::registerClass();
}

}  // namespace kelvo
