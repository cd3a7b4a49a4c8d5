#include "web/screen/WapTabBarViewController.h"

#include "shell/base/ScreenTable.h"

namespace kelvo {

WapTabBarViewController::WapTabBarViewController(std::string cacheURLKey) : cacheURLKey_(std::move(cacheURLKey)) {}

void WapTabBarViewController::registerClass() {
  ScreenTable::define<WapTabBarViewController, BaseViewController>("WapTabBarViewController")
      .initializer("initWithCacheURLKey:", [](std::string cacheURLKey) {
        return std::make_shared<WapTabBarViewController>(std::move(cacheURLKey));
      });
}

}  // namespace kelvo
