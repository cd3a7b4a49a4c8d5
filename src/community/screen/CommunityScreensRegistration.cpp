#include "community/screen/CommunityScreensRegistration.h"

#include "community/screen/CommunityBlockViewController.h"
#include "community/screen/CommunityDetailViewController.h"
#include "community/screen/CommunityPostGradeViewController.h"
#include "community/screen/CommunityViewController.h"

namespace kelvo {

void registerCommunityScreens() {
  CommunityViewController::registerClass();
  CommunityDetailViewController::registerClass();
  CommunityBlockViewController::registerClass();
  CommunityPostGradeViewController::registerClass();
}

}  // namespace kelvo
