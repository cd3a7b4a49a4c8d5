// A one-line vertical scroller: shows line 0, and every onePageDuration
// seconds scrolls the next line up into view, asking its block for lines by
// index until it answers none; then tells its delegate. Held by the list
// screen (from its interface file); the delegate is weak. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class ShopMsgScrollViewDelegate;

class ShopMsgScrollView : public UIView, public UIScrollViewDelegate {
 public:
  // A line view for an index, or null past the last line.
  using ContentViewsBlock = std::function<std::shared_ptr<UIView>(std::int64_t index)>;

  static std::shared_ptr<ShopMsgScrollView> create(CGRect frame) { return make<ShopMsgScrollView>(frame); }
  ~ShopMsgScrollView() override;

  // Starts a run; a running one is dropped.
  void setMsgScrollViewWithOnePageDuration(std::int64_t seconds,
                                           const std::shared_ptr<ShopMsgScrollViewDelegate>& delegate,
                                           ContentViewsBlock contentViewsBlock);
  // Removes the lines; a scheduled page turn does nothing afterwards.
  void releaseResource();
  // Seconds a line stays: the stored value, but 1 when it is below 2.
  std::int64_t onePageDuration() const { return onePageDuration_ < 2 ? 1 : onePageDuration_; }

  void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) override;

  const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<UIView>& oneView() const { return oneView_; }
  const std::shared_ptr<UIView>& twoView() const { return twoView_; }

 private:
  void placeLines();
  void schedulePageScroll();
  void finish();

  std::weak_ptr<ShopMsgScrollViewDelegate> delegate_;
  ContentViewsBlock contentViewsBlock_;
  std::int64_t onePageDuration_ = 0;
  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<UIView> oneView_;
  std::shared_ptr<UIView> twoView_;
  std::int64_t alreadyLoadIndex_ = 0;
  // Bumped by every start and release: a page turn of an older run is dropped.
  std::uint64_t run_ = 0;
};

}  // namespace kelvo
