#include "web/screen/WebScreensRegistration.h"

#include "web/screen/WapBrowserViewController.h"
#include "web/screen/WapTabBarViewController.h"
#include "web/screen/WebStoreViewController.h"

namespace kelvo {

void registerWebScreens() {
  WapBrowserViewController::registerClass();
  WapTabBarViewController::registerClass();
  WebStoreViewController::registerClass();
}

}  // namespace kelvo
