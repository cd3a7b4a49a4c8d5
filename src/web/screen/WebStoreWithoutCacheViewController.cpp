#include "web/screen/WebStoreWithoutCacheViewController.h"

#include "platform/uikit/UINib.h"
#include "platform/uikit/UIView.h"
#include "shell/base/ScreenTable.h"
#include "web/screen/StoreCachedWebViewController.h"

namespace kelvo {
namespace {

constexpr const char* kName = "WebStoreWithoutCacheViewController";

}  // namespace

WebStoreWithoutCacheViewController::WebStoreWithoutCacheViewController(std::int64_t type)
    : WebStoreViewController(type, kName) {}

void WebStoreWithoutCacheViewController::registerClass() {
  UINib::registerBuilder(kName, [](const std::shared_ptr<KVCObject>& owner) -> NibObjects {
    auto screen = std::dynamic_pointer_cast<WebStoreViewController>(owner);
    if (!screen) return {};
    buildInterface(*screen, false);
    return {screen->view()};
  });
  ScreenTable::define<WebStoreWithoutCacheViewController, WebStoreViewController>(kName).initializer(
      "initWithStoreTabType:", [](std::int64_t type) { return std::make_shared<WebStoreWithoutCacheViewController>(type); });
}

void WebStoreWithoutCacheViewController::viewDidLoad() {
  WebStoreViewController::viewDidLoad();
  if (cachedWebViewController_) cachedWebViewController_->setProgressBarEnabled(true);
}

void WebStoreWithoutCacheViewController::loadFirstWebPage() { loadStorePage(); }

}  // namespace kelvo
