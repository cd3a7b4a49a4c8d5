#include "shell/hall/ShopMsgScrollView.h"

#include <utility>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIColor.h"
#include "shell/hall/ShopMsgScrollViewDelegate.h"

namespace kelvo {

ShopMsgScrollView::~ShopMsgScrollView() = default;

void ShopMsgScrollView::setMsgScrollViewWithOnePageDuration(std::int64_t seconds,
                                                            const std::shared_ptr<ShopMsgScrollViewDelegate>& delegate,
                                                            ContentViewsBlock contentViewsBlock) {
  // Bumped first, so a page turn queued by the previous run returns without scrolling.
  ++run_;
  contentViewsBlock_ = std::move(contentViewsBlock);
  onePageDuration_ = seconds;
  delegate_ = delegate;
  // The old scroll view leaves the hierarchy, and its lines go with it.
  if (scrollView_) scrollView_->removeFromSuperview();
  const CGSize size = bounds().size;
  scrollView_ = UIScrollView::create(CGRectMake(0, 0, size.width, size.height));
  scrollView_->setBackgroundColor(UIColor::clearColor());
  scrollView_->setBounces(false);
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  // Touches are off, so pages turn only by the timer and the end-of-animation callback follows
  // only those turns.
  scrollView_->setUserInteractionEnabled(false);
  scrollView_->setDelegate(std::static_pointer_cast<ShopMsgScrollView>(self()));
  addSubview(scrollView_);

  oneView_ = contentViewsBlock_ ? contentViewsBlock_(0) : nullptr;
  twoView_ = oneView_ && contentViewsBlock_ ? contentViewsBlock_(1) : nullptr;
  if (oneView_ && twoView_) {
    // The highest index fetched so far; the next turn asks for 2.
    alreadyLoadIndex_ = 1;
    placeLines();
    schedulePageScroll();
  } else if (oneView_) {
    // With a single line it stays still and the delegate is told at once.
    oneView_->setFrame(CGRectMake(0, 0, size.width, size.height));
    scrollView_->addSubview(oneView_);
    finish();
  } else {
    // No line at all: the delegate is told at once and nothing is added.
    finish();
  }
}

void ShopMsgScrollView::placeLines() {
  const CGSize size = bounds().size;
  // Content two lines high, so one page down shows twoView_; with a height of 24 the content is
  // 48, and offset 24 shows the line at y 24.
  scrollView_->setContentSize(CGSizeMake(size.width, 2 * size.height));
  oneView_->setFrame(CGRectMake(0, 0, size.width, size.height));
  twoView_->setFrame(CGRectMake(0, size.height, size.width, size.height));
  scrollView_->addSubview(oneView_);
  scrollView_->addSubview(twoView_);
}

void ShopMsgScrollView::schedulePageScroll() {
  std::weak_ptr<ShopMsgScrollView> weak = std::static_pointer_cast<ShopMsgScrollView>(self());
  const std::uint64_t run = run_;
  // The closure keeps only a weak pointer and the run number, so a released view or a newer run
  // drops the turn.
  dispatchMainAfter(static_cast<double>(onePageDuration()), [weak, run] {
    auto me = weak.lock();
    if (!me || me->run_ != run || !me->scrollView_) return;
    // The animated move of one page height ends in scrollViewDidEndScrollingAnimation, which loads
    // the next line.
    me->scrollView_->setContentOffset(CGPointMake(0, me->scrollView_->bounds().size.height), true);
  });
}

void ShopMsgScrollView::scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) {
  // Only a turn that left the offset off 0 advances; at offset 0 there is nothing to shift.
  if (scrollView.contentOffset().y == 0 || !contentViewsBlock_) return;
  ++alreadyLoadIndex_;
  auto next = contentViewsBlock_(alreadyLoadIndex_);
  if (!next) {
    // A null line ends the run: the last line stays in view on the second page and the delegate is
    // told.
    finish();
    return;
  }
  if (oneView_) oneView_->removeFromSuperview();
  if (twoView_) twoView_->removeFromSuperview();
  // oneView_ takes the former second line and twoView_ takes the new one.
  oneView_ = std::exchange(twoView_, std::move(next));
  placeLines();
  // The unanimated snap back shows the same line, now at the top, so the swap cannot be seen.
  scrollView_->setContentOffset(CGPointMake(0, 0));
  schedulePageScroll();
}

void ShopMsgScrollView::finish() {
  // The delegate is weak; once it is gone, the end of the run goes unreported.
  if (auto d = delegate_.lock()) d->shopMsgScrollViewDidFinishScroll(*this);
}

void ShopMsgScrollView::releaseResource() {
  ++run_;
  if (scrollView_) {
    // The delegate is cleared so that an animation still running cannot call back into this view.
    scrollView_->setDelegate(nullptr);
    scrollView_->removeFromSuperview();
  }
  scrollView_.reset();
  oneView_.reset();
  twoView_.reset();
}

}  // namespace kelvo
