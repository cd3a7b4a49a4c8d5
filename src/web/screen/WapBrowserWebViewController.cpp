#include "web/screen/WapBrowserWebViewController.h"

#include <memory>

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIWebView.h"
#include "web/WebViewManager.h"
#include "web/cache/KXCachedWebView.h"
#include "web/hybrid/KXCDVDataBus.h"

namespace kelvo {

WapBrowserWebViewController::WapBrowserWebViewController(std::string nibName)
    : KXHybridViewController(std::move(nibName)) {}

WapBrowserWebViewController::~WapBrowserWebViewController() { KXCDVDataBus::shareDataBus()->removeObserver(this); }

void WapBrowserWebViewController::viewDidLoad() {
  setStartPage({});
  KXHybridViewController::viewDidLoad();
  shouldBack_.reset();
}

void WapBrowserWebViewController::viewWillAppear(bool animated) {
  KXHybridViewController::viewWillAppear(animated);
  auto self = std::static_pointer_cast<WapBrowserWebViewController>(shared_from_this());
  KXCDVDataBus::shareDataBus()->addObserver(self, &WapBrowserWebViewController::handleGoBackData,
                                            kDataTransferTargetDailyGoBack);
}

void WapBrowserWebViewController::viewDidDisappear(bool animated) {
  KXHybridViewController::viewDidDisappear(animated);
  KXCDVDataBus::shareDataBus()->removeObserver(this);
}

void WapBrowserWebViewController::handleGoBackData(const Notification& notification) {
  shouldBack_.reset();
  const Value& data = notification.userInfo();
  if (!data.is_object()) return;
  const auto found = data.find("isPageEnd");
  if (found == data.end()) return;
  if (found->is_boolean()) {
    shouldBack_ = found->get<bool>();
  } else if (found->is_number()) {
    shouldBack_ = found->get<double>() != 0;
  }
}

void WapBrowserWebViewController::loadURLString(const std::string& url) {
  // Only an address without a scheme is given "http://": one that has
  // "https://" or "file://" already stays loadable.
  if (auto repaired = KXCachedWebView::reparirURL(url)) loadURL(*repaired);
}

void WapBrowserWebViewController::loadURL(const std::string& url) {
  if (url.empty() || !webView()) return;
  webView()->loadRequest(WebViewManager::getCustomURLRequestWithURL(
      url, NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData, kLoadTimeoutSeconds));
}

void WapBrowserWebViewController::loadURLString(const std::string& url, const std::string& body) {
  auto repaired = KXCachedWebView::reparirURL(url);
  if (!repaired || !webView()) return;
  Bytes ascii;
  for (unsigned char c : body) {
    if (c < 0x80) ascii.push_back(c);
  }
  webView()->loadRequest(WebViewManager::getCustomURLRequestWithURL(
      *repaired, NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData, kLoadTimeoutSeconds, ascii));
}

void WapBrowserWebViewController::reloadWebview() {
  if (!currentUrl_.empty()) {
    loadURL(currentUrl_);
  } else if (webView()) {
    webView()->reload();
  }
}

bool WapBrowserWebViewController::goBack() {
  if (shouldBack_) {
    if (*shouldBack_) return false;
    shouldBack_.reset();
    currentUrl_.clear();
    backByJS();
    return true;
  }
  if (webView() && webView()->canGoBack()) {
    webView()->goBack();
    currentUrl_.clear();
    return true;
  }
  return false;
}

void WapBrowserWebViewController::backByJS() {
  if (webView()) webView()->evaluateWithoutResult(kBackScript);
}

bool WapBrowserWebViewController::webView(UIWebView& webView, const NSURLRequest& request,
                                          UIWebViewNavigationType navigationType) {
  const bool allowed = KXHybridViewController::webView(webView, request, navigationType);
  if (allowed && request.URL != "about:blank") currentUrl_ = request.URL;
  return allowed;
}

}  // namespace kelvo
