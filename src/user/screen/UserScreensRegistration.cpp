#include "user/screen/UserScreensRegistration.h"

#include "user/UserItemViewsRegistration.h"
#include "user/screen/MyItemsViewController.h"
#include "user/screen/OtherUserViewController.h"

namespace kelvo {

void registerUserScreens() {
  OtherUserViewController::registerClass();
  MyItemsViewController::registerClass();
  registerUserItemViews();
}

}  // namespace kelvo
