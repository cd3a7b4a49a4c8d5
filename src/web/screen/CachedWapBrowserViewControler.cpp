#include "web/screen/CachedWapBrowserViewControler.h"

#include <utility>

#include "kit/view/KXAnimatedLoadingView.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIView.h"
#include "shell/base/ScreenTable.h"
#include "web/cache/KXWebLocalCacheManager.h"
#include "web/screen/WapBrowserWebViewController.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

constexpr const char* kName = "CachedWapBrowserViewControler";

void showLoading(const std::shared_ptr<KXAnimatedLoadingView>& loading) {
  if (!loading) return;
  loading->setHidden(false);
  loading->startAnimating();
}

}  // namespace

CachedWapBrowserViewControler::CachedWapBrowserViewControler(std::string pageKey, std::string nibName)
    : WapBrowserViewController({}, {}, std::move(nibName)), pageKey_(std::move(pageKey)) {}

void CachedWapBrowserViewControler::registerClass() {
  UINib::registerBuilder(kName, [](const std::shared_ptr<KVCObject>& owner) -> NibObjects {
    auto screen = std::dynamic_pointer_cast<WapBrowserViewController>(owner);
    if (!screen) return {};
    buildInterface(*screen, true);
    return {screen->view()};
  });
  ScreenTable::define<CachedWapBrowserViewControler, WapBrowserViewController>(kName);
}

void CachedWapBrowserViewControler::viewDidLoad() {
  WapBrowserViewController::viewDidLoad();
  showLoading(loadingAss_);
}

void CachedWapBrowserViewControler::loadFirstWebPage() {
  showLoading(loadingAss_);
  std::weak_ptr<CachedWapBrowserViewControler> weak =
      std::static_pointer_cast<CachedWapBrowserViewControler>(shared_from_this());
  KXWebLocalCacheManager::shareManager()->verifyIsLoadFinished([weak] {
    auto screen = weak.lock();
    if (!screen) return;
    if (screen->loadingAss_) {
      screen->loadingAss_->stopAnimating();
      screen->loadingAss_->setHidden(true);
    }
    const auto url = MyWebCacheManager::shareManager()->pageURLForKey(screen->pageKey_);
    if (url && screen->webViewController()) screen->webViewController()->loadURLString(*url);
  });
}

}  // namespace kelvo
