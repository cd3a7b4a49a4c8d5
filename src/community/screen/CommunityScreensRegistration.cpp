#include "community/screen/CommunityScreensRegistration.h"

#include "community/screen/CommunityBlockViewController.h"
#include "community/screen/CommunityDetailViewController.h"
#include "community/screen/CommunityPostGradeViewController.h"
#include "community/screen/CommunityPostViewController.h"
#include "community/screen/CommunityViewController.h"
#include "community/screen/FriendCommunityViewController.h"

namespace kelvo {

void registerCommunityScreens() {
  CommunityViewController::registerClass();
  CommunityDetailViewController::registerClass();
  CommunityBlockViewController::registerClass();
  FriendCommunityViewController::registerClass();
  CommunityPostGradeViewController::registerClass();
  CommunityPostViewController::registerClass();
}

}  // namespace kelvo
