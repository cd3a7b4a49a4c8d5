#include "daily/view/DailyCachedWebViewController.h"

#include "daily/view/DailyCachedWebView.h"
#include "platform/uikit/UIWebView.h"

namespace kelvo {

DailyCachedWebViewController::DailyCachedWebViewController() {
  setWebViewFactory([](CGRect frame) -> std::shared_ptr<UIWebView> { return DailyCachedWebView::create(frame); });
}

std::shared_ptr<DailyCachedWebView> DailyCachedWebViewController::dailyWebView() const {
  return std::dynamic_pointer_cast<DailyCachedWebView>(webView());
}

void DailyCachedWebViewController::viewDidLoad() {
  setStartPage(kStartPage);
  KXHybridViewController::viewDidLoad();
  setProgressBarEnabled(false);
}

void DailyCachedWebViewController::reloadWebview() {
  // The article that failed, not the blank start page.
  const auto& page = webView();
  if (page && !page->request().URL.empty()) page->loadRequest(page->request());
}

}  // namespace kelvo
