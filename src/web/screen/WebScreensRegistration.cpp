#include "web/screen/WebScreensRegistration.h"

#include "web/screen/WapBrowserViewController.h"
#include "web/screen/WapTabBarViewController.h"

namespace kelvo {

void registerWebScreens() {
  WapBrowserViewController::registerClass();
  WapTabBarViewController::registerClass();
}

}  // namespace kelvo
