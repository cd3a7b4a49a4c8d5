#include "web/screen/WebScreensRegistration.h"

#include "web/screen/CachedWapBrowserViewControler.h"
#include "web/screen/KXWapBaseViewController.h"
#include "web/screen/WapBrowserViewController.h"
#include "web/screen/WapFullScreenViewController.h"
#include "web/screen/WapTabBarViewController.h"
#include "web/screen/WebStoreViewController.h"
#include "web/screen/WebStoreWithoutCacheViewController.h"

namespace kelvo {

void registerWebScreens() {
  WapBrowserViewController::registerClass();
  CachedWapBrowserViewControler::registerClass();
  KXWapBaseViewController::registerClass();
  WapFullScreenViewController::registerClass();
  WapTabBarViewController::registerClass();
  WebStoreViewController::registerClass();
  WebStoreWithoutCacheViewController::registerClass();
}

}  // namespace kelvo
