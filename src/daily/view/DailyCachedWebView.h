// The cached daily article's web view: pages come from the local web cache
// when it holds them, and a pull past the page's top or end snaps back as it
// decelerates, as on the native article's page. It is its own scroll view's
// delegate. Made in code (create) by its page container. Main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIScrollView.h"
#include "web/cache/KXCachedWebView.h"

namespace kelvo {

class DailyCachedWebView : public KXCachedWebView, public UIScrollViewDelegate {
 public:
  static std::shared_ptr<DailyCachedWebView> create(CGRect frame = CGRectZero) {
    return make<DailyCachedWebView>(frame);
  }

  void initWithFrame(CGRect frame) override;
  void scrollViewWillBeginDecelerating(UIScrollView& scrollView) override;
};

}  // namespace kelvo
