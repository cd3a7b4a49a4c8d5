#include "discussion/screen/DiscussionScreensRegistration.h"

#include "capture/voice/AudioPlayerViewController.h"
#include "discussion/screen/DiscussLeadView.h"
#include "discussion/screen/DiscussViewController.h"
#include "discussion/screen/InquiryPlayerManager.h"
#include "discussion/screen/DiscussPromptCell.h"
#include "discussion/screen/bubble/LeftAudioView.h"
#include "discussion/screen/bubble/LeftContentView.h"
#include "discussion/screen/bubble/LeftFlexoCell.h"
#include "discussion/screen/bubble/LeftWebContentView.h"
#include "discussion/screen/bubble/LeftWebFlexoCell.h"
#include "discussion/screen/bubble/RightAudioView.h"
#include "discussion/screen/bubble/RightContentView.h"
#include "discussion/screen/bubble/RightFlexoCell.h"
#include "discussion/screen/TeacherAnswerViewController.h"
#include "discussion/screen/TeacherInfoViewController.h"
#include "discussion/screen/VipAppraiseViewController.h"

namespace kelvo {

void registerDiscussionScreens() {
  AudioPlayerViewController::registerNibNamed(InquiryPlayerManager::kNibName);
  LeftContentView::registerNib();
  RightContentView::registerNib();
  LeftAudioView::registerNib();
  RightAudioView::registerNib();
  LeftFlexoCell::registerNib();
  LeftWebContentView::registerNib();
  LeftWebFlexoCell::registerNib();
  RightFlexoCell::registerNib();
  SpecialCell::registerNib();
  DiscussLeadView::registerNib();
  DiscussViewController::registerClass();
  TeacherAnswerViewController::registerClass();
  TeacherInfoViewController::registerClass();
  VipAppraiseViewController::registerClass();
}

}  // namespace kelvo
