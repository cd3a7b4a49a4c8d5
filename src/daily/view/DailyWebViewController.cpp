/*
 * Builds the article web view for the controller's interface file and places the controller
 * between that view and one weakly held delegate. The builder sizes the view to the main screen
 * and hands it to the owning controller as both its root view and its web-view outlet. viewDidLoad
 * then makes the controller the page delegate, and setDelegate turns pull reports on or off by
 * giving or taking away the drag delegate. Each callback only forwards to the delegate while it
 * still exists.
 */
#include "daily/view/DailyWebViewController.h"

#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

// A cancelled load: the page went on to another address.
constexpr long kCancelledLoad = -999;

// Runs on each load of the interface file; the owner is wired only when it really is a
// DailyWebViewController, otherwise the view is returned unattached.
NibObjects buildDailyWebView(const std::shared_ptr<KVCObject>& ownerObject) {
  auto webView = DailyWebView::create(UIScreen::mainScreen()->bounds());
  webView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  webView->awakeFromNib();
  if (auto owner = std::dynamic_pointer_cast<DailyWebViewController>(ownerObject)) {
    owner->setView(webView);
    owner->setWebView(webView);
  }
  return {webView};
}

}  // namespace

DailyWebViewController::DailyWebViewController() : UIViewController(kNibName) {}

DailyWebViewController::~DailyWebViewController() {
  // Clears both delegate slots so the web view keeps no pointer back to a controller that is being
  // destroyed.
  if (webView_) {
    webView_->setDelegate(nullptr);
    webView_->setDragDelegate(nullptr);
  }
}

void DailyWebViewController::registerNib() { UINib::registerBuilder(kNibName, buildDailyWebView); }

void DailyWebViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  if (!webView_) return;
  webView_->scrollView()->setBounces(true);
  webView_->setDelegate(sharedFromThisAs<DailyWebViewController>());
  // viewDidLoad leaves the drag slot empty and setDelegate fills it only once a delegate is given,
  // so pulls are reported only while someone listens.
  webView_->setDragDelegate(nullptr);
}

void DailyWebViewController::setDelegate(const std::shared_ptr<DailyWebViewControllerDelegate>& delegate) {
  delegate_ = delegate;
  if (!webView_) return;
  if (delegate) {
    webView_->setDragDelegate(sharedFromThisAs<DailyWebViewController>());
  } else {
    webView_->setDragDelegate(nullptr);
  }
}

bool DailyWebViewController::webView(UIWebView& view, const NSURLRequest& request, UIWebViewNavigationType type) {
  auto d = delegate();
  // With no delegate, or one already released, every request is allowed; otherwise the delegate's
  // answer decides.
  return !d || d->webView(view, request, type);
}

void DailyWebViewController::webViewDidStartLoad(UIWebView& view) {
  if (auto d = delegate()) d->webViewDidStartLoad(view);
}

void DailyWebViewController::webViewDidFinishLoad(UIWebView& view) {
  if (auto d = delegate()) d->webViewDidFinishLoad(view);
}

void DailyWebViewController::webView(UIWebView& view, const Error& error) {
  if (error.code == kCancelledLoad) return;
  if (auto d = delegate()) d->webView(view, error);
}

void DailyWebViewController::dailyWebViewDidDragTop(DailyWebView& view) {
  if (auto d = delegate()) d->dailyWebViewDidDragTop(view);
}

void DailyWebViewController::dailyWebViewDidDragBottom(DailyWebView& view) {
  if (auto d = delegate()) d->dailyWebViewDidDragBottom(view);
}

}  // namespace kelvo
