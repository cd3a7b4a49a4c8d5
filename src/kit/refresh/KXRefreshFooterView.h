// The pull-up footer of a list: sits right under the content (hidden while
// the content is shorter than the visible area, a shown keyboard counted),
// holds the list open 40 points below while the next page loads and shows
// "没有更多" once the all-loaded block says so, until the next endRefresh
// finds more. Under a shown keyboard its rest counts the room the keyboard
// gives the list: a load arms only when it is pulled up above the keyboard. Used through KXRefreshViewManager or alone by a screen, which
// then forwards the scroll events itself. Owned like its base; main thread.
#pragma once

#include <functional>
#include <memory>

#include "kit/refresh/KXRefreshBaseView.h"

namespace kelvo {

class KXRefreshFooterView : public KXRefreshBaseView {
 public:
  static constexpr CGFloat kHeight = 40;

  // Asked before arming or starting: while it answers YES (a refresh runs
  // elsewhere) the footer stays as it is.
  using IsRefreshingBlock = std::function<bool(KXRefreshFooterView& view)>;

  ~KXRefreshFooterView() override;

  void scrollViewDidScroll() override;
  void scrollViewDidEndDragging() override;
  void setState(std::int32_t state) override;
  void setScrollView(const std::shared_ptr<UIScrollView>& scrollView) override;
  void endRefresh() override;
  CGFloat validY() const override;
  CGRect refreshLabelRect() const override;
  std::shared_ptr<UIImage> arrowImage() const override;
  CGRect arrowRect() const override;
  int viewType() const override { return 1; }
  void layoutSubviews() override;

  void setIsRefreshingBlock(IsRefreshingBlock block) { isRefreshingBlock_ = std::move(block); }
  // Places the footer under the content; `keyboardHeight` in points (0: none).
  void adjustFrame(CGFloat keyboardHeight);
  // The same for a screen that drives the footer alone: `scrollView` is the
  // list it sits in (a different one is set first).
  void adjustFrame(const std::shared_ptr<UIScrollView>& scrollView, CGFloat keyboardHeight);

 protected:
  bool isHeldStill() override;

 private:
  IsRefreshingBlock isRefreshingBlock_;
};

}  // namespace kelvo
