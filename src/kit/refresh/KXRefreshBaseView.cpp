/*
 * Runs the state machine shared by the header and footer. The scroll view's delegate calls arrive
 * here, compare the pull with validY plus kTriggerDistance, and move refreshState_ between normal,
 * pulling and refreshing. setState turns the arrow and spinner, and subclasses add the text and
 * call openForRefresh on entering refreshing; that widens the inset and then runs the begin block.
 * A subclass's endRefresh calls closeAfterRefresh to restore the inset recorded from the first
 * scroll view. Setup must run after construction, because it relies on the subclass overrides of
 * initSubviews, setScrollView and setState.
 */
#include "kit/refresh/KXRefreshBaseView.h"

#include <cmath>

#include "foundation/style/LabelRefresh.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScrollView.h"

namespace kelvo {

KXRefreshBaseView::~KXRefreshBaseView() = default;

// The frame is set before the parts exist, so a subclass setFrame override runs while they are
// still null. setState comes last, after the subclass's setScrollView has attached the view, so a
// normal state can reset the scroll view's inset.
void KXRefreshBaseView::setUpWithScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
  if (scrollView) setFrame(scrollView->frame());
  initSubviews();
  setScrollView(scrollView);
  // refreshState_ starts at kStatePulling, so this first setState(kStateNormal) is not skipped as
  // unchanged and it sets the normal text, arrow and spinner.
  setState(kStateNormal);
}

void KXRefreshBaseView::initSubviews() {
  setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  setBackgroundColor(UIColor::clearColor());
  labelRefresh_ = UILabel::create(refreshLabelRect());
  LabelRefresh::setRefreshLabel(*labelRefresh_);
  addSubview(labelRefresh_);
  imageArrow_ = CALayer::layer();
  imageArrow_->setFrame(arrowRect());
  imageArrow_->setContentsGravity("resizeAspect");
  imageArrow_->setContentsScale(UIScreen::mainScreen()->scale());
  imageArrow_->setContents(arrowImage());
  layer()->addSublayer(imageArrow_);
  refreshIndicator_ = UIActivityIndicatorView::create(UIActivityIndicatorViewStyle::Gray);
  refreshIndicator_->setFrame(arrowRect());
  addSubview(refreshIndicator_);
}

void KXRefreshBaseView::setScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
  scrollView_ = scrollView;
  // Only the first non-null scroll view records the initial inset; setting null keeps the old
  // record.
  if (scrollView && !hasInitInset_) {
    scrollViewInitInset_ = scrollView->contentInset();
    hasInitInset_ = true;
  }
}

CGFloat KXRefreshBaseView::pull() const {
  auto sv = scrollView();
  // Example: a header (viewType -1) at offset y -50 has a pull of 50; a footer at offset y 450 has
  // a pull of 450.
  return sv ? sv->contentOffset().y * viewType() : 0;
}

void KXRefreshBaseView::scrollViewDidScroll() { scrollViewStateChange(); }

void KXRefreshBaseView::scrollViewDidEndDragging() { scrollViewStateChange(); }

void KXRefreshBaseView::scrollViewStateChange() {
  auto sv = scrollView();
  if (!sv) return;
  // A running refresh and an all-loaded footer ignore pulls until setState brings them back to
  // normal.
  if (refreshState_ == kStateRefreshing || refreshState_ == kStateAllLoaded) return;
  const CGFloat p = pull();
  const CGFloat rest = validY();
  if (p <= rest || isHidden() || isHeldStill()) return;
  if (sv->isDragging()) {
    // With a rest of 0: a drag to a pull of 50 arms (normal to pulling), and going back to exactly
    // 40 disarms it, because arming needs strictly more than 40.
    if (refreshState_ == kStatePulling && p <= rest + kTriggerDistance) {
      setState(kStateNormal);
    } else if (refreshState_ == kStateNormal && p > rest + kTriggerDistance) {
      setState(kStatePulling);
    }
    if (sv->contentInset().top != 0) sv->setContentInset(UIEdgeInsetsMake(0, 0, 0, 0));
  } else if (refreshState_ == kStatePulling) {
    setState(kStateRefreshing);
  }
}

void KXRefreshBaseView::scrollViewWillEndDraggingWithVelocity(CGPoint velocity, CGPoint& targetContentOffset) {
  (void)velocity;
  auto sv = scrollView();
  if (!sv || refreshState_ == kStateRefreshing || refreshState_ == kStateAllLoaded || isHidden() || isHeldStill()) {
    return;
  }
  // Past the trigger, the deceleration target becomes the current offset, so the list stops where
  // the finger lifts instead of carrying on.
  if (pull() > validY() + kTriggerDistance) targetContentOffset = sv->contentOffset();
}

void KXRefreshBaseView::setState(std::int32_t state) {
  if (state == refreshState_) return;
  if (state == kStatePulling) {
    UIView::animateWithDuration(kAnimationDuration, [this] {
      // Pulling turns the arrow half round (pi radians); normal animates it back only when leaving
      // pulling.
      imageArrow_->setAffineTransform(CGAffineTransformMakeRotation(M_PI));
    });
  } else if (state == kStateRefreshing) {
    // Refreshing swaps the arrow for the spinner. The all-loaded state has no branch here; the
    // footer handles it.
    refreshIndicator_->startAnimating();
    imageArrow_->setHidden(true);
  } else if (state == kStateNormal) {
    if (refreshState_ == kStatePulling) {
      UIView::animateWithDuration(kAnimationDuration,
                                  [this] { imageArrow_->setAffineTransform(CGAffineTransformIdentity); });
    }
    refreshIndicator_->stopAnimating();
    imageArrow_->setHidden(false);
    imageArrow_->setAffineTransform(CGAffineTransformIdentity);
  }
  // Stored after the branches so that they can still read the previous state, as the normal branch
  // does.
  refreshState_ = state;
}

void KXRefreshBaseView::runBeginBlock() {
  if (beginBlock_) beginBlock_(*this);
}

bool KXRefreshBaseView::askAllLoaded() { return isAllLoadedBlock_ ? isAllLoadedBlock_(*this) : false; }

void KXRefreshBaseView::openForRefresh() {
  auto sv = scrollView();
  if (!sv) return;
  const UIEdgeInsets init = scrollViewInitInset_;
  const bool atTop = viewType() < 0;
  // Weak captures keep the animation from holding the scroll view or this view alive. The begin
  // block runs in the completion, only if this view still exists.
  std::weak_ptr<UIScrollView> weakScroll = sv;
  UIView::animateWithDuration(
      kAnimationDuration,
      [weakScroll, init, atTop] {
        auto s = weakScroll.lock();
        if (!s) return;
        UIEdgeInsets inset = s->contentInset();
        if (atTop) {
          // Example: an initial top inset of 64 becomes 104, and the offset becomes -104, bringing
          // the 40-point strip under the original inset into view.
          inset.top = init.top + kTriggerDistance;
        } else {
          inset.bottom = init.bottom + kTriggerDistance;
        }
        s->setContentInset(inset);
        // The header is also begun without a pull (beginRefresh), so it
        // brings itself into view.
        if (atTop) s->setContentOffset(CGPointMake(0, -kTriggerDistance - init.top));
      },
      [weak = std::weak_ptr<KXRefreshBaseView>(sharedFromThisAs<KXRefreshBaseView>())](bool) {
        if (auto self = weak.lock()) self->runBeginBlock();
      });
}

void KXRefreshBaseView::closeAfterRefresh(std::function<void(const std::shared_ptr<UIScrollView>& scrollView)> done) {
  const UIEdgeInsets init = scrollViewInitInset_;
  // Without a scroll view the inset step does nothing, and `done` still gets a null scroll view
  // while this view lives.
  std::weak_ptr<UIScrollView> weakScroll = scrollView();
  UIView::animateWithDuration(
      kAnimationDuration,
      [weakScroll, init] {
        if (auto s = weakScroll.lock()) s->setContentInset(init);
      },
      [weak = std::weak_ptr<KXRefreshBaseView>(sharedFromThisAs<KXRefreshBaseView>()), weakScroll,
       done = std::move(done)](bool) {
        auto self = weak.lock();
        if (self && done) done(weakScroll.lock());
      });
}

}  // namespace kelvo
