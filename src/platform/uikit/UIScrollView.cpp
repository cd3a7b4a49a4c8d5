/*
 * Implements a scrolling view whose content offset is its bounds origin, moved by its own pan
 * recogniser (rubber-banded past the edges), by animated offset changes and by a deceleration
 * after release. Each motion is an Animation stepped frame by frame on the main run loop's clock;
 * at most one scroll and one zoom animation are current, and a frame that finds its animation
 * replaced does nothing. The pan reports fingers going down and up, so tracking_, dragging_ and
 * decelerating_ feed a counter shared by every scroll view that holds the main run loop in
 * Tracking mode while any of them is busy. The delegate hears each phase of a drag, deceleration
 * and zoom, indicator bars show while content moves and fade later, a pinch scales the delegate's
 * zoom view, and simulateDrag drives a real touch through UIEventSimulator.
 */
#include "platform/uikit/UIScrollView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/KeyboardScrollInsets.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIPanGestureRecognizer.h"
#include "platform/uikit/UIPinchGestureRecognizer.h"
#include "platform/uikit/UITouch.h"

namespace kelvo {

namespace {

using S = UIGestureRecognizerState;

// How far a flick carries on at `rate`: the sum of the geometric series of
// per-millisecond steps, in seconds of release speed.
double projectionSeconds(double rate) { return rate / (1 - rate) / 1000; }
// The content is at rest once this close to its target.
constexpr double kRestDistance = 0.5;
// Below this release speed (points per second) a paging scroll settles on
// the nearest page instead of turning one.
constexpr double kPagingFlickSpeed = 100;

// Also the fallback for className() when UIView reports no registered name.
constexpr const char* kScrollViewClassName = "UIScrollView";

// Registered once, with the first scroll view: nothing reads a scroll view
// by key before one exists.
void registerScrollViewClass() {
  // call_once keeps the definition to a single registration however many scroll views are made.
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<UIScrollView>(kScrollViewClassName)
        .superclass<UIView>()
        .factory([] { return UIScrollView::create(); })
        .property(UIScrollView::kContentSizeKey, &UIScrollView::contentSizeValue);
  });
}

// The number of scroll views holding the run loop in Tracking.
int& trackingHolders() {
  // Each scroll view adds at most one here, guarded by its holdsTrackingMode_, and takes it back
  // when idle or destroyed; the run loop is in Tracking while this is above zero.
  static int holders = 0;
  return holders;
}

// The scroll view's own pan: it also tells the scroll view when a finger goes
// down on it and when the last one leaves, whether or not a drag begins.
class ScrollViewPanGestureRecognizer final : public UIPanGestureRecognizer {
 public:
  // Set by initWithFrame to forward to touchesWentDown and touchesWentUp through a weak pointer,
  // so the recogniser never keeps the scroll view alive.
  std::function<void()> onDown;
  std::function<void()> onUp;

  void touchesBegan(const UITouchSet& touches, UIEvent* event) override {
    // Only the first finger of a gesture counts as the touch going down; a second finger joining
    // is not reported again.
    const bool first = trackedTouches().empty();
    if (first && onDown) onDown();
    UIPanGestureRecognizer::touchesBegan(touches, event);
  }
  void touchesEnded(const UITouchSet& touches, UIEvent* event) override {
    // All the tracked fingers are lifting when the ended set is at least as large as the tracked
    // set; checked before the base class drops them from trackedTouches().
    if (touches.size() >= trackedTouches().size() && onUp) onUp();
    UIPanGestureRecognizer::touchesEnded(touches, event);
  }
  void touchesCancelled(const UITouchSet& touches, UIEvent* event) override {
    if (touches.size() >= trackedTouches().size() && onUp) onUp();
    UIPanGestureRecognizer::touchesCancelled(touches, event);
  }
  // A recogniser that failed early hears no more touches; the reset after
  // the last finger lifted still ends the tracking.
  void reset() override {
    // The up call can come both here and from touchesEnded; touchesWentUp ignores it once
    // tracking_ is already false.
    UIPanGestureRecognizer::reset();
    if (onUp) onUp();
  }
};

// Straight-line interpolation: f = 0 gives a, f = 1 gives b, f = 0.25 from (0,0) to (100,40) gives
// (25,10).
CGPoint lerp(CGPoint a, CGPoint b, double f) { return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}; }

// Past an edge the content follows the finger at half speed.
CGFloat rubberBand(CGFloat raw, CGFloat low, CGFloat high, bool bounces) {
  // Without bounces the content stops hard at the edge; with them, 40 points past a low edge of 0
  // (raw = -40) shows as -20.
  if (!bounces) return std::clamp(raw, low, high);
  if (raw < low) return low + (raw - low) / 2;
  if (raw > high) return high + (raw - high) / 2;
  return raw;
}

// A flick turns to the next page in its direction; a slow release settles on
// the nearest page.
CGFloat pageTarget(CGFloat offset, CGFloat pageSize, CGFloat velocity) {
  // A zero or negative page size turns no page and leaves the offset where it is.
  if (pageSize <= 0) return offset;
  const double position = offset / pageSize;
  double page = std::round(position);
  if (velocity > kPagingFlickSpeed) {
    // The 1e-6 keeps a position exactly on a page from counting as past it: at offset 200 with
    // pages of 100, ceil(1.999999) stays on page 2, while at offset 130 a forward flick gives
    // ceil(1.3) = 2, so 200; a slow release rounds 1.3 to page 1, so 100.
    page = std::ceil(position - 1e-6);
  } else if (velocity < -kPagingFlickSpeed) {
    page = std::floor(position + 1e-6);
  }
  return page * pageSize;
}

}  // namespace

// One animation on the run loop's clock: `step` gets the seconds elapsed
// (the last call gets exactly `duration`), then `finish` runs.
struct UIScrollView::Animation {
  // Run loop clock time when runAnimation started it; elapsed times are measured from here.
  double start = 0;
  double duration = 0;
  std::function<void(double elapsed)> step;
  std::function<void()> finish;
  // The run loop id of the scheduled next frame, used to cancel it; 0 while no frame is waiting.
  std::uint64_t pending = 0;
};

UIScrollView::~UIScrollView() {
  // Pending frames and fades are cancelled so nothing is scheduled for a destroyed view; their
  // callbacks hold only weak pointers anyway.
  if (scrollAnimation_) RunLoop::main().cancel(scrollAnimation_->pending);
  if (zoomAnimation_) RunLoop::main().cancel(zoomAnimation_->pending);
  if (indicatorFade_) RunLoop::main().cancel(indicatorFade_);
  // A view destroyed mid-drag or mid-deceleration gives back its share of the tracking count, so
  // the run loop can return to Default.
  if (holdsTrackingMode_) {
    auto& holders = trackingHolders();
    --holders;
    RunLoop::main().setMode(holders > 0 ? RunLoopMode::Tracking : RunLoopMode::Default);
  }
}

void UIScrollView::initWithFrame(CGRect frame) {
  // Registers the class before the first instance exists, so key lookups on scroll views find the
  // contentSize property.
  registerScrollViewClass();
  UIView::initWithFrame(frame);
  // Content outside the visible bounds must not draw over neighbouring views.
  setClipsToBounds(true);
  std::weak_ptr<UIScrollView> weak = sharedFromThisAs<UIScrollView>();

  auto pan = std::make_shared<ScrollViewPanGestureRecognizer>();
  pan->onDown = [weak] {
    if (auto me = weak.lock()) me->touchesWentDown();
  };
  pan->onUp = [weak] {
    if (auto me = weak.lock()) me->touchesWentUp();
  };
  // The weak capture lets the scroll view be freed while the recogniser it owns still holds this
  // action.
  pan->addTarget(this, [weak](UIGestureRecognizer& g) {
    if (auto me = weak.lock()) me->panned(static_cast<UIPanGestureRecognizer&>(g));
  });
  pan_ = pan;
  addGestureRecognizer(pan_);

  pinch_ = UIPinchGestureRecognizer::create(this, [weak](UIGestureRecognizer& g) {
    if (auto me = weak.lock()) me->pinched(static_cast<UIPinchGestureRecognizer&>(g));
  });
  addGestureRecognizer(pinch_);
}

// ---- Content ----

void UIScrollView::setContentSize(CGSize size) { changeContentSize(size); }

void UIScrollView::changeContentSize(CGSize size) {
  // The will/did pair is what key-value observers of contentSize are told; changeContentSize is
  // shared by setContentSize and zooming.
  willChangeValueForKey(kContentSizeKey);
  contentSize_ = size;
  didChangeValueForKey(kContentSizeKey);
}

Value UIScrollView::contentSizeValue() const {
  return Value{{"width", contentSize_.width}, {"height", contentSize_.height}};
}

std::string UIScrollView::className() const {
  // A subclass registered under its own name reports that; an unregistered one falls back to the
  // scroll view's name.
  std::string name = UIView::className();
  return name.empty() ? kScrollViewClassName : name;
}

void UIScrollView::setBounds(CGRect bounds) {
  const CGPoint old = UIView::bounds().origin;
  UIView::setBounds(bounds);
  // Only a change of origin is a scroll; a resize alone does no layout, moves no bars and tells
  // the delegate nothing.
  if (bounds.origin == old) return;
  setNeedsLayout();
  layoutIndicators();
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void UIScrollView::moveContentOffset(CGPoint offset) {
  // Keeps the bounds size and writes only the origin; unlike setContentOffset it leaves running
  // animations alone, which is why animation steps call it.
  CGRect b = bounds();
  b.origin = offset;
  setBounds(b);
}

void UIScrollView::setContentOffset(CGPoint offset) {
  // A direct offset ends any animation or deceleration first, so the next frame cannot move the
  // content back.
  stopScrolling();
  moveContentOffset(offset);
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated) {
  if (!animated) {
    setContentOffset(offset);
    return;
  }
  stopScrolling();
  const CGPoint from = contentOffset();
  // No animation and no end-of-animation callback when the content is already there.
  if (from == offset) return;
  auto animation = std::make_shared<Animation>();
  animation->duration = kAnimationDuration;
  animation->step = [this, from, offset](double elapsed) {
    // Ease out: fast at first, slowing into the target.
    const double u = elapsed / kAnimationDuration;
    // Ease-out curve 1 - (1 - u)²: halfway through the time (u = 0.5) the content has covered
    // three quarters of the way.
    moveContentOffset(lerp(from, offset, 1 - (1 - u) * (1 - u)));
  };
  animation->finish = [this] {
    // Only reached when the animation runs to its end; stopScrolling cancels it without this
    // callback.
    if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
  };
  scrollAnimation_ = animation;
  runAnimation(animation);
}

// The inset lets the content be pulled back by that much: a top inset of 20 allows offset.y = -20.
CGPoint UIScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

CGPoint UIScrollView::maximumContentOffset() const {
  const CGPoint low = minimumContentOffset();
  const CGSize size = bounds().size;
  // The max with the minimum keeps the range non-empty when the content is smaller than the view:
  // content 300 tall in a 500-point view with no insets gives 300 - 500 = -200, raised to 0.
  return {std::max(low.x, contentSize_.width + contentInset_.right - size.width),
          std::max(low.y, contentSize_.height + contentInset_.bottom + keyboardBottomInset() - size.height)};
}

CGFloat UIScrollView::keyboardBottomInset() const {
  const auto keyboard = UIKeyboard::shared();
  // Only adds room when the keyboard is up and this view is set to scroll above it.
  if (!keyboard->isVisible() || !scrollsAboveKeyboard()) return 0;
  const CGRect b = bounds();
  // Content wider than the view gets no keyboard room.
  if (contentSize_.width > b.size.width) return 0;
  if (!window()) return 0;
  // A view hidden itself or through any ancestor is not covered by the keyboard.
  for (const UIView* view = this; view; view = view->superview().get()) {
    if (view->isHidden()) return 0;
  }
  const CGRect shown = KeyboardScrollInsets::onScreen(*this);
  // The keyboard and what rides on it across this view.
  CGRect cover = keyboard->frame();
  const CGFloat top = KeyboardScrollInsets::coverTop(*this);
  // The cover rectangle keeps the keyboard's width and bottom but starts at coverTop, so
  // accessories riding on the keyboard count as covering too.
  cover = CGRectMake(cover.origin.x, top, cover.size.width, CGRectGetMaxY(cover) - top);
  const CGRect covered = CGRectIntersection(shown, cover);
  // The inset is from the top of the covered part to the bottom of the shown part: shown from y 0
  // to 800 and covered from 500 gives 300 points of extra room.
  return CGRectIsEmpty(covered) ? 0 : CGRectGetMaxY(shown) - CGRectGetMinY(covered);
}

CGPoint UIScrollView::clampedContentOffset(CGPoint offset) const {
  const CGPoint low = minimumContentOffset(), high = maximumContentOffset();
  return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

bool UIScrollView::scrollsHorizontally() const {
  // Always-bounce makes an axis draggable even with short content, but only while bouncing is on.
  if (alwaysBounceHorizontal_ && bounces_) return true;
  return contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool UIScrollView::scrollsVertically() const {
  if (alwaysBounceVertical_ && bounces_) return true;
  // The keyboard's extra room counts, so content that fits until the keyboard rises becomes
  // scrollable when it does.
  return contentSize_.height + contentInset_.top + contentInset_.bottom + keyboardBottomInset() > bounds().size.height;
}

// ---- Touches and dragging ----

bool UIScrollView::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
  // The pan only begins when scrolling is enabled and some axis has room, letting touches reach
  // other recognisers otherwise.
  if (&recognizer == pan_.get()) return scrollEnabled_ && (scrollsHorizontally() || scrollsVertically());
  // Pinching needs a real zoom range and a view from the delegate to scale.
  if (&recognizer == pinch_.get()) return maximumZoomScale_ > minimumZoomScale_ && viewForZooming() != nullptr;
  return UIView::gestureRecognizerShouldBegin(recognizer);
}

void UIScrollView::touchesWentDown() {
  tracking_ = true;
  // A finger on moving content stops it where it is.
  touchStoppedScrolling_ = scrollAnimation_ != nullptr || decelerating_;
  stopScrolling();
  updateRunLoopMode();
}

void UIScrollView::touchesWentUp() {
  // Guard against the second up call: the pan's touchesEnded and reset can both report the same
  // lift.
  if (!tracking_) return;
  tracking_ = false;
  updateRunLoopMode();
}

void UIScrollView::panned(UIPanGestureRecognizer& pan) {
  auto keep = self();
  const auto state = pan.state();
  if (state == S::Began) {
    // The drag measures from the offset at its start, so translation maps straight onto the
    // content.
    dragStartOffset_ = contentOffset();
    dragging_ = true;
    updateRunLoopMode();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
  }
  // The Ended state also moves the content, so the finger's final position counts before the
  // release velocity is taken.
  if (state == S::Began || state == S::Changed || state == S::Ended) {
    // The content follows the finger from where it went down.
    const CGPoint t = pan.translationInView(keep);
    const CGPoint low = minimumContentOffset(), high = maximumContentOffset();
    CGPoint offset = contentOffset();
    // The content moves opposite to the finger: a finger translated 30 points left (t.x = -30)
    // from offset 100 gives 130, rubber-banded past either edge.
    if (scrollsHorizontally()) offset.x = rubberBand(dragStartOffset_.x - t.x, low.x, high.x, bounces_);
    if (scrollsVertically()) offset.y = rubberBand(dragStartOffset_.y - t.y, low.y, high.y, bounces_);
    // Bars appear only once the content really moves.
    if (offset != contentOffset()) showIndicators();
    moveContentOffset(offset);
  }
  if (state == S::Ended) {
    const CGPoint v = pan.velocityInView(keep);
    // Velocity is negated into the content's direction of travel, and zero on an axis that cannot
    // scroll.
    endDragging({scrollsHorizontally() ? -v.x : 0, scrollsVertically() ? -v.y : 0});
  } else if (state == S::Cancelled) {
    // A cancelled pan ends with no velocity, so the content only settles back inside the range.
    endDragging(CGPointZero);
  }
}

CGPoint UIScrollView::pagingTarget(CGPoint velocity) const {
  const CGPoint offset = contentOffset();
  // A page is the size of the view's bounds along each axis.
  const CGSize page = bounds().size;
  return clampedContentOffset(
      {pageTarget(offset.x, page.width, velocity.x), pageTarget(offset.y, page.height, velocity.y)});
}

// Touches on controls stay with the control; on any other content view they may be cancelled when
// a scroll begins.
bool UIScrollView::touchesShouldCancelInContentView(UIView& view) { return dynamic_cast<UIControl*>(&view) == nullptr; }

void UIScrollView::endDragging(CGPoint velocity) {
  // Ending twice has no effect; the first call clears dragging_.
  if (!dragging_) return;
  const CGPoint offset = contentOffset();
  // Without paging the content glides on by the release speed times the projection: 1000 points
  // per second at a rate of 0.99 gives 0.99 / 0.01 / 1000 = 0.099 s, so 99 points, then clamped
  // into range.
  CGPoint target = pagingEnabled_ ? pagingTarget(velocity)
                                  : clampedContentOffset({offset.x + velocity.x * projectionSeconds(decelerationRate_),
                                                          offset.y + velocity.y * projectionSeconds(decelerationRate_)});
  CGPoint written = target;
  if (auto d = delegate()) {
    // The delegate gets the velocity in points per millisecond and may rewrite the target; with
    // paging its written target is not used.
    d->scrollViewWillEndDragging(*this, {velocity.x / 1000, velocity.y / 1000}, written);
    if (!pagingEnabled_) target = clampedContentOffset(written);
  }
  dragging_ = false;
  // Taken against the target before the insets might change, and passed to the delegate as
  // willDecelerate.
  const bool willDecelerate = target != contentOffset();
  if (auto d = delegate()) d->scrollViewDidEndDragging(*this, willDecelerate);
  // The delegate may have changed the insets (a list held open for a
  // refresh): the content comes to rest within the range as it is now.
  if (!pagingEnabled_) target = clampedContentOffset(written);
  if (willDecelerate && target != contentOffset()) {
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    // The delegate may have stopped it already by setting an offset.
    if (decelerating_) decelerate(target);
  }
  // The bars stay while decelerating; decelerate's finish schedules their fade instead.
  if (!decelerating_) fadeIndicatorsLater();
  updateRunLoopMode();
}

void UIScrollView::beginFollowedDrag() {
  // For a drag driven from outside the pan; a second begin while already dragging is ignored.
  if (dragging_) return;
  stopScrolling();
  dragStartOffset_ = contentOffset();
  dragging_ = true;
  updateRunLoopMode();
  if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

void UIScrollView::endFollowedDrag(CGPoint velocity) {
  auto keep = self();
  // Unlike panned, the velocity is taken as given, already in the direction of the content's
  // travel.
  endDragging({scrollsHorizontally() ? velocity.x : 0, scrollsVertically() ? velocity.y : 0});
}

void UIScrollView::setDecelerationRate(CGFloat rate) {
  // NaN, too, glides at the normal rate.
  decelerationRate_ = rate >= UIScrollViewDecelerationRateFast
                          ? std::min(rate, UIScrollViewDecelerationRateNormal)
                          : (std::isnan(rate) ? UIScrollViewDecelerationRateNormal : UIScrollViewDecelerationRateFast);
}

void UIScrollView::decelerate(CGPoint target) {
  const CGPoint from = contentOffset();
  // The longer axis decides how long the glide lasts.
  const double distance = std::max(std::fabs(target.x - from.x), std::fabs(target.y - from.y));
  // The start lies outside the allowed range after a rubber-banded drag past an edge.
  const bool outside = clampedContentOffset(from) != from;
  // Pages and bounces come to rest at the fast rate.
  const double rate = (pagingEnabled_ || outside) ? UIScrollViewDecelerationRateFast : decelerationRate_;
  // Until the distance left, shrinking by `rate` every millisecond, is
  // under the rest distance.
  const double ms = distance > kRestDistance ? std::log(kRestDistance / distance) / std::log(rate)
                                             : kFrameInterval * 1000;
  // The part of the distance the exponential covers in that time; dividing by it makes the last
  // step land exactly on the target.
  const double total = 1 - std::pow(rate, ms);
  auto animation = std::make_shared<Animation>();
  animation->duration = ms / 1000;
  animation->step = [this, from, target, rate, total](double elapsed) {
    // Fraction covered after t ms is (1 - rate^t) / total, fast at first and slowing: at 0.99, the
    // first 69 ms already cover about half.
    moveContentOffset(lerp(from, target, (1 - std::pow(rate, elapsed * 1000)) / total));
  };
  animation->finish = [this, target] {
    // The final move lands exactly on the target, whatever the last step left.
    moveContentOffset(target);
    decelerating_ = false;
    updateRunLoopMode();
    fadeIndicatorsLater();
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
  };
  scrollAnimation_ = animation;
  runAnimation(animation);
}

void UIScrollView::stopScrolling() {
  // Clearing scrollAnimation_ also makes an already-queued frame of the old animation return
  // without stepping.
  if (auto animation = std::exchange(scrollAnimation_, nullptr)) RunLoop::main().cancel(animation->pending);
  if (decelerating_) {
    decelerating_ = false;
    updateRunLoopMode();
  }
}

void UIScrollView::updateRunLoopMode() {
  const bool busy = tracking_ || dragging_ || decelerating_;
  // Only a change between busy and idle touches the shared counter, so repeated calls cannot count
  // one view twice.
  if (busy == holdsTrackingMode_) return;
  holdsTrackingMode_ = busy;
  auto& holders = trackingHolders();
  holders += busy ? 1 : -1;
  // Tracking while any scroll view is busy; Default once the last one settles.
  RunLoop::main().setMode(holders > 0 ? RunLoopMode::Tracking : RunLoopMode::Default);
}

// ---- Indicators ----

namespace {

// One bar: a rounded dark stroke that reads on light and dark content.
std::shared_ptr<UIImageView> makeIndicator(unsigned autoresizingMask) {
  auto bar = UIImageView::create();
  // A translucent dark fill; the image view itself carries no image.
  bar->setBackgroundColor(UIColor::colorWithWhite(0, 0.35));
  bar->layer()->setCornerRadius(UIScrollView::kIndicatorThickness / 2);
  bar->setAutoresizingMask(autoresizingMask);
  // Bars must never take the touches meant for the content under them.
  bar->setUserInteractionEnabled(false);
  return bar;
}

// The bar's length and its start along a track of `track` points, for
// `visible` points of `content` seen at `offset` within [low, high].
std::pair<CGFloat, CGFloat> barSpan(CGFloat track, CGFloat visible, CGFloat content, CGFloat offset, CGFloat low,
                                    CGFloat high) {
  // Length is the visible share of the track: track 100, 200 visible of 800 gives 25, raised to
  // kIndicatorMinimumLength when shorter and never past the track.
  const CGFloat length =
      std::min(track, std::max(UIScrollView::kIndicatorMinimumLength, track * visible / std::max(content, visible)));
  // Share runs from 0 at the low offset to 1 at the high one, clamped so a rubber-banded offset
  // pins the bar to an end; an empty range gives 0.
  const CGFloat share = high > low ? std::clamp((offset - low) / (high - low), CGFloat(0), CGFloat(1)) : 0;
  // The start slides over the track left beside the bar: track 100, length 25, halfway gives 37.5.
  return {length, (track - length) * share};
}

}  // namespace

bool UIScrollView::showIndicators() {
  const bool vertical = showsVerticalIndicator_ && scrollsVertically();
  const bool horizontal = showsHorizontalIndicator_ && scrollsHorizontally();
  // Showing again cancels a pending fade, so bars stay for the whole of a drag.
  if (indicatorFade_) RunLoop::main().cancel(std::exchange(indicatorFade_, 0));
  auto self = sharedFromThisAs<UIScrollView>();
  const auto show = [&self](std::shared_ptr<UIImageView>& bar, bool on, unsigned mask) {
    if (!on) {
      // A bar for an axis that no longer scrolls is taken out rather than left behind.
      if (bar && bar->superview() == self) bar->removeFromSuperview();
      return;
    }
    if (!bar) bar = makeIndicator(mask);
    if (bar->superview() != self) self->addSubview(bar);
    bar->setAlpha(1);
    // Content subviews added later would otherwise cover the bars.
    self->bringSubviewToFront(bar);
  };
  show(verticalIndicator_, vertical, UIViewAutoresizingFlexibleLeftMargin);
  show(horizontalIndicator_, horizontal, UIViewAutoresizingFlexibleTopMargin);
  layoutIndicators();
  // flashScrollIndicators uses this to fade only when a bar actually shows.
  return vertical || horizontal;
}

bool UIScrollView::isShown(const std::shared_ptr<UIImageView>& bar) const {
  // A bar counts as shown only while it is a subview of this view; fading removes it.
  return bar && bar->superview().get() == this;
}

void UIScrollView::layoutIndicators() {
  const bool vertical = isShown(verticalIndicator_);
  const bool horizontal = isShown(horizontalIndicator_);
  if (!vertical && !horizontal) return;
  const CGRect b = bounds();
  const CGPoint low = minimumContentOffset(), high = maximumContentOffset();
  // Where both show, each track stops short of the other bar's corner.
  const CGFloat corner = vertical && horizontal ? kIndicatorThickness + kIndicatorInset : 0;
  if (vertical) {
    const CGFloat track = std::max(CGFloat(0), b.size.height - 2 * kIndicatorInset - corner);
    const auto [length, start] =
        barSpan(track, b.size.height, contentSize_.height + contentInset_.top + contentInset_.bottom + keyboardBottomInset(),
                b.origin.y, low.y, high.y);
    // Frames are in bounds coordinates, so adding the origin keeps the bars on the visible edges
    // as the content scrolls.
    verticalIndicator_->setFrame(CGRectMake(b.origin.x + b.size.width - kIndicatorInset - kIndicatorThickness,
                                            b.origin.y + kIndicatorInset + start, kIndicatorThickness, length));
  }
  if (horizontal) {
    const CGFloat track = std::max(CGFloat(0), b.size.width - 2 * kIndicatorInset - corner);
    const auto [length, start] = barSpan(track, b.size.width, contentSize_.width + contentInset_.left +
                                                                  contentInset_.right, b.origin.x, low.x, high.x);
    horizontalIndicator_->setFrame(CGRectMake(b.origin.x + kIndicatorInset + start, b.origin.y + b.size.height -
                                                                                      kIndicatorInset -
                                                                                      kIndicatorThickness,
                                              length, kIndicatorThickness));
  }
}

void UIScrollView::fadeIndicatorsLater() {
  // Nothing to fade when no bar is shown.
  if (!isShown(verticalIndicator_) && !isShown(horizontalIndicator_)) return;
  // A newer request restarts the delay instead of adding a second fade.
  if (indicatorFade_) RunLoop::main().cancel(indicatorFade_);
  std::weak_ptr<UIScrollView> weak = sharedFromThisAs<UIScrollView>();
  // Common modes: a bar fades while another list is being dragged.
  indicatorFade_ = RunLoop::main().schedule(systemClock().now() + kIndicatorFadeDelay, true, [weak] {
    if (auto me = weak.lock()) {
      // Cleared before fading so a later showIndicators does not cancel a run that has already
      // fired.
      me->indicatorFade_ = 0;
      me->fadeIndicators();
    }
  });
}

void UIScrollView::fadeIndicators() {
  for (const auto& bar : {verticalIndicator_, horizontalIndicator_}) {
    if (!isShown(bar)) continue;
    // The alpha rule of image views may keep a bar on; it then stays.
    bar->setAlpha(0);
    if (bar->alpha() == 0) bar->removeFromSuperview();
  }
}

void UIScrollView::flashScrollIndicators() {
  if (showIndicators()) fadeIndicatorsLater();
}

// ---- Animations on the clock ----

void UIScrollView::runAnimation(const std::shared_ptr<Animation>& animation) {
  animation->start = systemClock().now();
  scheduleFrame(animation);
}

void UIScrollView::scheduleFrame(const std::shared_ptr<Animation>& animation) {
  const double now = systemClock().now();
  // The frame falls due one frame interval on, or at the animation's end if that is sooner, so the
  // last step lands on time.
  const double due = std::min(now + kFrameInterval, animation->start + animation->duration);
  std::weak_ptr<UIScrollView> weakSelf = sharedFromThisAs<UIScrollView>();
  std::weak_ptr<Animation> weakAnimation = animation;
  // Common modes: the content keeps moving while the run loop tracks.
  animation->pending = RunLoop::main().schedule(due, true, [weakSelf, weakAnimation] {
    auto me = weakSelf.lock();
    auto animation = weakAnimation.lock();
    if (!me || !animation) return;
    // A stopped or replaced animation is no longer the current scroll or zoom one, and its queued
    // frame is dropped.
    if (animation != me->scrollAnimation_ && animation != me->zoomAnimation_) return;
    animation->pending = 0;
    const double elapsed = systemClock().now() - animation->start;
    // The 1e-9 lets a frame scheduled for exactly the end count as the end rather than queue one
    // more.
    if (elapsed + 1e-9 < animation->duration) {
      animation->step(elapsed);
      // The step may call the delegate, which can stop or replace the animation; only a
      // still-current one gets another frame.
      if (animation == me->scrollAnimation_ || animation == me->zoomAnimation_) me->scheduleFrame(animation);
      return;
    }
    animation->step(animation->duration);
    if (animation == me->scrollAnimation_) me->scrollAnimation_.reset();
    if (animation == me->zoomAnimation_) me->zoomAnimation_.reset();
    // Exchanged out before the call so finish runs once, even if it starts a new animation.
    if (auto finish = std::exchange(animation->finish, nullptr)) finish();
  });
}

// ---- Zoom ----

std::shared_ptr<UIView> UIScrollView::viewForZooming() {
  auto d = delegate();
  // Without a delegate there is nothing to zoom.
  return d ? d->viewForZoomingInScrollView(*this) : nullptr;
}

void UIScrollView::applyZoomScale(CGFloat scale, const std::shared_ptr<UIView>& view) {
  // An unchanged scale sets nothing and does not call scrollViewDidZoom.
  if (scale == zoomScale_) return;
  zoomScale_ = scale;
  const CGSize size = view->bounds().size;
  view->setTransform(CGAffineTransformMakeScale(scale, scale));
  // Centring at half the scaled size puts the scaled view's top-left at the content origin: a
  // 100-wide view at scale 2 is centred at 100 and spans 0 to 200.
  view->setCenter({size.width * scale / 2, size.height * scale / 2});
  // The content grows with the view, so its whole scaled size can be scrolled.
  changeContentSize({size.width * scale, size.height * scale});
  if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

void UIScrollView::stopZoomAnimation() {
  if (auto animation = std::exchange(zoomAnimation_, nullptr)) RunLoop::main().cancel(animation->pending);
}

void UIScrollView::setZoomScale(CGFloat scale) { setZoomScale(scale, false); }

void UIScrollView::setZoomScale(CGFloat scale, bool animated) {
  auto view = viewForZooming();
  if (!view) return;
  // The upper bound is never below the lower, keeping std::clamp well-defined even when the
  // maximum is set under the minimum.
  scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  stopZoomAnimation();
  if (!animated) {
    applyZoomScale(scale, view);
    return;
  }
  // Animating to the current scale does nothing and calls no delegate.
  if (scale == zoomScale_) return;
  const CGFloat from = zoomScale_;
  std::weak_ptr<UIView> weakView = view;
  auto animation = std::make_shared<Animation>();
  animation->duration = kAnimationDuration;
  animation->step = [this, from, scale, weakView](double elapsed) {
    // Linear in time; when the zoom view is gone the steps do nothing.
    if (auto v = weakView.lock()) applyZoomScale(from + (scale - from) * elapsed / kAnimationDuration, v);
  };
  animation->finish = [this, scale, weakView] {
    if (auto d = delegate()) d->scrollViewDidEndZooming(*this, weakView.lock(), scale);
  };
  zoomAnimation_ = animation;
  runAnimation(animation);
}

void UIScrollView::pinched(UIPinchGestureRecognizer& pinch) {
  auto keep = self();
  auto view = viewForZooming();
  if (!view) return;
  switch (pinch.state()) {
    case S::Began:
      zooming_ = true;
      // Pinch scale is relative to the start of the gesture, so the starting zoom is remembered:
      // start 2 with a pinch of 1.5 gives 3, before clamping.
      pinchStartScale_ = zoomScale_;
      stopZoomAnimation();
      // A beginning pinch also applies its first scale.
      [[fallthrough]];
    case S::Changed:
      applyZoomScale(std::clamp(pinchStartScale_ * pinch.scale(), minimumZoomScale_,
                                std::max(minimumZoomScale_, maximumZoomScale_)),
                     view);
      break;
    case S::Ended:
    case S::Cancelled:
      // Only a pinch that began here reports its end to the delegate.
      if (!zooming_) break;
      zooming_ = false;
      if (auto d = delegate()) d->scrollViewDidEndZooming(*this, view, zoomScale_);
      break;
    default: break;
  }
}

// ---- Simulation ----

void UIScrollView::simulateDrag(CGPoint from, CGPoint to, CGFloat releaseSpeed) {
  auto keep = self();
  // Touches go in through the topmost ancestor; a view with no superview gets no drag.
  auto root = superview();
  if (!root) return;
  while (auto parent = root->superview()) root = parent;
  const CGPoint origin = bounds().origin;
  // from and to are relative to the visible area, so the bounds origin is added to turn them into
  // this view's coordinates before converting.
  const CGPoint a = convertPointToView({from.x + origin.x, from.y + origin.y}, root);
  const CGPoint z = convertPointToView({to.x + origin.x, to.y + origin.y}, root);
  // A zero-length drag or a non-positive release speed takes the slow path, ending with no speed.
  const double length = std::hypot(z.x - a.x, z.y - a.y);
  const double step = UIEventSimulator::kStepInterval;
  constexpr int kSteps = 10;

  auto touch = UIEventSimulator::touchDown(root, a);
  auto moveTo = [&](CGPoint p) { UIEventSimulator::touchMove({{touch, p}}); };
  if (releaseSpeed <= 0 || length == 0) {
    for (int i = 1; i <= kSteps; ++i) {
      UIEventSimulator::wait(step);
      moveTo(lerp(a, z, static_cast<double>(i) / kSteps));
    }
    // The finger rests before it lifts: the last move carries no speed.
    UIEventSimulator::wait(step);
    // A repeat move to the end after a pause, so the recogniser sees a finger at rest.
    moveTo(z);
  } else {
    // The last move is one step long at the release speed (the whole drag
    // when it is shorter than that).
    const double last = std::min(length, releaseSpeed * step);
    // The fraction of the drag before the last move; 0 when the whole drag fits in that one move,
    // which then skips the loop.
    const double before = (length - last) / length;
    if (before > 0) {
      for (int i = 1; i <= kSteps; ++i) {
        UIEventSimulator::wait(step);
        moveTo(lerp(a, z, before * i / kSteps));
      }
    }
    // Waiting the last move's length over the speed makes the release velocity come out at
    // releaseSpeed.
    UIEventSimulator::wait(last / releaseSpeed);
    moveTo(z);
  }
  // Lifting the finger ends the pan, which computes the release velocity and starts any
  // deceleration.
  UIEventSimulator::touchUp({touch});
}

}  // namespace kelvo
