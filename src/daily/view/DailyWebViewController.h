// The owner of one article web view (a DailyWebView from its interface file
// "DailyWebViewController"): it forwards the page's load events and the
// pull reports to one delegate, never a cancelled load (-999); without a
// delegate it forwards nothing, lets every page load and its web view
// reports no pulls. The native article screen holds two, giving a delegate
// only to the one in front. Main thread.
#pragma once

#include <memory>
#include <utility>

#include "daily/view/DailyWebView.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWebViewDelegate.h"

namespace kelvo {

// What the owner of the article hears; held weakly.
class DailyWebViewControllerDelegate : public UIWebViewDelegate, public DailyWebViewDelegate {};

class DailyWebViewController : public UIViewController, public UIWebViewDelegate, public DailyWebViewDelegate {
 public:
  static constexpr const char* kNibName = "DailyWebViewController";

  DailyWebViewController();
  ~DailyWebViewController() override;
  // Registers the interface file.
  static void registerNib();

  void viewDidLoad() override;

  std::shared_ptr<DailyWebViewControllerDelegate> delegate() const { return delegate_.lock(); }
  // Also gives the web view the controller as drag delegate, or none.
  void setDelegate(const std::shared_ptr<DailyWebViewControllerDelegate>& delegate);

  // UIWebViewDelegate.
  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;
  void webViewDidStartLoad(UIWebView& webView) override;
  void webViewDidFinishLoad(UIWebView& webView) override;
  void webView(UIWebView& webView, const Error& error) override;
  // DailyWebViewDelegate.
  void dailyWebViewDidDragTop(DailyWebView& webView) override;
  void dailyWebViewDidDragBottom(DailyWebView& webView) override;

  // Outlet of the interface file.
  const std::shared_ptr<DailyWebView>& webView() const { return webView_; }
  void setWebView(std::shared_ptr<DailyWebView> view) { webView_ = std::move(view); }

 private:
  std::shared_ptr<DailyWebView> webView_;
  std::weak_ptr<DailyWebViewControllerDelegate> delegate_;
};

}  // namespace kelvo
