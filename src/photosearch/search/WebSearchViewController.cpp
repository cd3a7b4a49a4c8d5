#include "photosearch/search/WebSearchViewController.h"

#include "foundation/legacy/DataServiceTool.h"
#include "kit/view/KXAnimatedLoadingView.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenTable.h"
#include "web/cache/KXWebLocalCacheManager.h"
#include "web/screen/WapBrowserWebViewController.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

template <typename C>
void registerLayout(const char* name, bool cached) {
  UINib::registerBuilder(name, [cached](const std::shared_ptr<KVCObject>& owner) -> NibObjects {
    auto screen = std::dynamic_pointer_cast<C>(owner);
    if (!screen) return {};
    WapBrowserViewController::buildInterface(*screen, cached);
    return {screen->view()};
  });
}

}  // namespace

WebSearchViewController::WebSearchViewController(std::string searchContent, std::int64_t type)
    : WebSearchViewController(std::move(searchContent), type, kName) {}

WebSearchViewController::WebSearchViewController(std::string searchContent, std::int64_t type, std::string nibName)
    : CachedWapBrowserViewControler(WebCacheSearchPageKey, std::move(nibName)),
      searchContent_(std::move(searchContent)),
      type_(type) {}

void WebSearchViewController::registerClass() {
  registerLayout<WebSearchViewController>(kName, true);
  ScreenTable::define<WebSearchViewController, CachedWapBrowserViewControler>(kName).initializer(
      "initWithSearchContent:type:", [](std::string content, std::int64_t type) {
        return std::make_shared<WebSearchViewController>(std::move(content), type);
      });
}

std::string WebSearchViewController::getFinalUrl() const {
  const auto url = MyWebCacheManager::shareManager()->pageURLForKey(WebCacheSearchPageKey);
  if (!url || url->empty()) return {};
  return *url + "?kw=" + DataServiceTool::getParameterEncodedString(searchContent_) + "&type=" + std::to_string(type_);
}

void WebSearchViewController::viewDidLoad() {
  CachedWapBrowserViewControler::viewDidLoad();
  if (webViewController()) webViewController()->setProgressBarEnabled(false);
}

void WebSearchViewController::loadFirstWebPage() {
  if (loadingAss_) {
    loadingAss_->setHidden(false);
    loadingAss_->startAnimating();
  }
  std::weak_ptr<WebSearchViewController> weak = std::static_pointer_cast<WebSearchViewController>(shared_from_this());
  KXWebLocalCacheManager::shareManager()->verifyIsLoadFinished([weak] {
    auto screen = weak.lock();
    if (!screen) return;
    if (screen->loadingAss_) {
      screen->loadingAss_->stopAnimating();
      screen->loadingAss_->setHidden(true);
    }
    const std::string url = screen->getFinalUrl();
    if (screen->webViewController() && !url.empty()) screen->webViewController()->loadURLString(url);
  });
}

void WebSearchViewController::reSearch() { loadFirstWebPage(); }

WebSearchWithoutCacheViewController::WebSearchWithoutCacheViewController(std::string searchContent, std::int64_t type)
    : WebSearchViewController(std::move(searchContent), type, kName) {}

void WebSearchWithoutCacheViewController::registerClass() {
  registerLayout<WebSearchWithoutCacheViewController>(kName, false);
  ScreenTable::define<WebSearchWithoutCacheViewController, WebSearchViewController>(kName).initializer(
      "initWithSearchContent:type:", [](std::string content, std::int64_t type) {
        return std::make_shared<WebSearchWithoutCacheViewController>(std::move(content), type);
      });
}

void WebSearchWithoutCacheViewController::loadFirstWebPage() {
  const std::string url = getFinalUrl();
  if (webViewController() && !url.empty()) webViewController()->loadURLString(url);
}

}  // namespace kelvo
