#include "daily/view/DailyCachedWebView.h"

#include "daily/view/DailyWebView.h"

namespace kelvo {

void DailyCachedWebView::initWithFrame(CGRect frame) {
  KXCachedWebView::initWithFrame(frame);
  if (const auto& scroll = scrollView()) scroll->setDelegate(sharedFromThisAs<DailyCachedWebView>());
}

void DailyCachedWebView::scrollViewWillBeginDecelerating(UIScrollView& scrollView) {
  DailyWebView::snapToEdges(scrollView, frame().size.height);
}

}  // namespace kelvo
