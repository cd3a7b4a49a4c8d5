#include "web/screen/WapFullScreenViewController.h"

#include <utility>

#include "platform/uikit/UINib.h"
#include "platform/uikit/UIView.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

constexpr const char* kName = "WapFullScreenViewController";

}  // namespace

WapFullScreenViewController::WapFullScreenViewController(std::string currentURL, std::string cacheURLKey)
    : KXWapBaseViewController(std::move(currentURL), std::move(cacheURLKey), kName) {}

void WapFullScreenViewController::registerClass() {
  UINib::registerBuilder(kName, [](const std::shared_ptr<KVCObject>& owner) -> NibObjects {
    auto screen = std::dynamic_pointer_cast<KXWapBaseViewController>(owner);
    if (!screen) return {};
    buildInterface(*screen, true);
    return {screen->view()};
  });
  ScreenTable::define<WapFullScreenViewController, KXWapBaseViewController>(kName)
      .initializer("initWithURL:", [](std::string url) { return std::make_shared<WapFullScreenViewController>(std::move(url), ""); })
      .initializer("initWithCacheURLKey:",
                   [](std::string key) { return std::make_shared<WapFullScreenViewController>("", std::move(key)); });
}

}  // namespace kelvo
