#include "photosearch/search/WebSearchViewController.h"

#include "foundation/legacy/DataServiceTool.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIView.h"
#include "shell/base/ScreenTable.h"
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
