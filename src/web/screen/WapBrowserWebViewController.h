// The page inside the browser, store and base web screens: a hybrid page
// controller that loads with the client identity header, reloads its last
// address, and lets the page decide what the back button does: a page that
// says on "dataTransfer_target_dailyGoBack" that it is not at its end gets
// "backButtonCallback()" instead of the screen leaving. Held by its
// embedding screen as a child; main thread.
#pragma once

#include <optional>
#include <string>

#include "web/hybrid/KXHybridViewController.h"

namespace kelvo {

struct Notification;

class WapBrowserWebViewController : public KXHybridViewController {
 public:
  static constexpr double kLoadTimeoutSeconds = 30;
  static constexpr const char* kBackScript = "backButtonCallback()";

  explicit WapBrowserWebViewController(std::string nibName = {});
  ~WapBrowserWebViewController() override;

  // The page's last "isPageEnd"; nullopt when it said nothing since the
  // last back that used it.
  const std::optional<bool>& shouldBack() const { return shouldBack_; }
  // The last address the page went to ("about:blank" never counts).
  const std::string& currentUrl() const { return currentUrl_; }

  // Nothing loads until asked: the runtime's start page is cleared.
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // An address without a scheme gets "http://"; then loadURL. An address
  // that cannot be repaired loads nothing.
  void loadURLString(const std::string& url);
  // Loads `url` with the identity header, ignoring locally cached data,
  // 30 s time-out; an empty address loads nothing.
  void loadURL(const std::string& url);
  // The same address repair, then a "POST" of `body` (characters outside
  // ASCII dropped).
  void loadURLString(const std::string& url, const std::string& body);

  // The page-driven back: true when the page or its history took the step,
  // false when the screen should leave.
  bool goBack();
  void backByJS();

  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;
  using KXHybridViewController::webView;

 protected:
  void reloadWebview() override;

 private:
  void handleGoBackData(const Notification& notification);

  std::optional<bool> shouldBack_;
  std::string currentUrl_;
};

}  // namespace kelvo
