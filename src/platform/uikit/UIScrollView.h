// A view whose content is larger than itself: the content offset is the
// bounds origin, moved by dragging (the scroll view's own pan recogniser),
// by deceleration after a flick, by animated scrolling and by code, with
// paging, bouncing and zooming one content view, all on the run loop's clock.
// While a finger is down on it and until the scroll it started comes to
// rest, the main run loop is in its Tracking mode (default-mode timers wait).
// Ownership: held by std::shared_ptr like every view; the delegate is weak.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class UIImageView;
class UIPanGestureRecognizer;
class UIPinchGestureRecognizer;
class UIScrollView;

// Held weakly. Every method is optional; the defaults do nothing.
class UIScrollViewDelegate {
 public:
  virtual ~UIScrollViewDelegate() = default;
  // After every change of the content offset, by any means.
  virtual void scrollViewDidScroll(UIScrollView& scrollView) { (void)scrollView; }
  virtual void scrollViewWillBeginDragging(UIScrollView& scrollView) { (void)scrollView; }
  // When the finger lifts. `velocity` is in points per millisecond (the
  // platform's unit), positive towards larger offsets. `targetContentOffset`
  // is where the scroll will come to rest; the delegate may change it (not
  // when paging). It is then kept inside the scrollable range.
  virtual void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) {
    (void)scrollView;
    (void)velocity;
    (void)targetContentOffset;
  }
  // `decelerate`: the content keeps moving towards the target offset.
  virtual void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) {
    (void)scrollView;
    (void)decelerate;
  }
  virtual void scrollViewWillBeginDecelerating(UIScrollView& scrollView) { (void)scrollView; }
  virtual void scrollViewDidEndDecelerating(UIScrollView& scrollView) { (void)scrollView; }
  // After an animated setContentOffset (or scroll to a row) reaches its end.
  virtual void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) { (void)scrollView; }
  // The subview that zooming scales; null: no zooming.
  virtual std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) {
    (void)scrollView;
    return nullptr;
  }
  // After every change of the zoom scale.
  virtual void scrollViewDidZoom(UIScrollView& scrollView) { (void)scrollView; }
  // At the end of a pinch or of an animated setZoomScale.
  virtual void scrollViewDidEndZooming(UIScrollView& scrollView, const std::shared_ptr<UIView>& view, CGFloat scale) {
    (void)scrollView;
    (void)view;
    (void)scale;
  }
};

// How much of a flick's speed the content keeps each millisecond after the
// finger lifts: the normal rate glides far, the fast one stops soon.
inline constexpr CGFloat UIScrollViewDecelerationRateNormal = 0.998;
inline constexpr CGFloat UIScrollViewDecelerationRateFast = 0.99;

class UIScrollView : public UIView {
 public:
  // Frames of scroll animations and deceleration, in seconds.
  static constexpr double kFrameInterval = 1.0 / 60;
  // The length of an animated setContentOffset or setZoomScale.
  static constexpr double kAnimationDuration = 0.3;

  static std::shared_ptr<UIScrollView> create(CGRect frame = CGRectZero) { return make<UIScrollView>(frame); }
  ~UIScrollView() override;

  // ---- Content ----
  // The observable key of the content size (ClassRegistry::addObserver):
  // every setContentSize and zoom step tells its observers, with the size
  // as {"width", "height"}.
  static constexpr const char* kContentSizeKey = "contentSize";
  CGSize contentSize() const { return contentSize_; }
  // Leaves the offset where it is, as the platform does.
  void setContentSize(CGSize size);
  // The content size as the observers see it.
  Value contentSizeValue() const;
  // Subclasses nobody registered (a web view's page, tables) present
  // themselves as a scroll view, so that their content size is observable.
  std::string className() const override;
  CGPoint contentOffset() const { return bounds().origin; }
  // Not limited to the scrollable range. Stops a running scroll animation or
  // deceleration (without its end call). Calls scrollViewDidScroll when the
  // offset changes.
  void setContentOffset(CGPoint offset);
  // Animated: the offset moves there over kAnimationDuration on the run
  // loop's clock, calling scrollViewDidScroll on each frame, and then
  // scrollViewDidEndScrollingAnimation. No move, no calls.
  void setContentOffset(CGPoint offset, bool animated);
  // Extra scrollable space around the content: the offset ranges from
  // (-left, -top) to content size + (right, bottom) - bounds size.
  UIEdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(UIEdgeInsets inset) { contentInset_ = inset; }
  // While the keyboard shows: the height of it (with what rides on it,
  // KeyboardScrollInsets) that covers the bottom of this view where it
  // shows in a window, as more room to scroll below the content (on top of
  // contentInset), so that the last rows can be brought up above the
  // keyboard and its riders; 0 when the keyboard is down, when the view (or an
  // ancestor) is hidden or in no window, for content that runs sideways (a
  // banner) and for views that keep clear of the keyboard otherwise.
  CGFloat keyboardBottomInset() const;
  // Setting the bounds origin is setting the content offset.
  void setBounds(CGRect bounds) override;

  // ---- Behaviour ----
  // Off: a drag does nothing.
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool on) { scrollEnabled_ = on; }
  // A drag comes to rest on a multiple of the bounds size: a flick on the
  // next page in its direction, a slow release on the nearest page.
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool on) { pagingEnabled_ = on; }
  // On (default): a drag past an edge moves the content half as far as the
  // finger, and the content springs back when released. Off: it stops at
  // the edge.
  bool bounces() const { return bounces_; }
  void setBounces(bool on) { bounces_ = on; }
  // An axis scrolls only when the content (with its insets) is larger than
  // the bounds, unless these ask to bounce anyway.
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
  // Recorded for the client's settings and inspection; there are no
  // status bar taps to act on it.
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool on) { scrollsToTop_ = on; }
  // Whether the axis shows its indicator (see Indicators below).
  bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
  void setShowsVerticalScrollIndicator(bool on) { showsVerticalIndicator_ = on; }
  // Touch delivery to content: whether a touch that turns into a drag is
  // taken from the view under it, which views agree to lose it (by default
  // every view but a control) and whether touches wait to see if a drag
  // starts. Recorded for the client; this stand-in's drag recogniser always
  // wins once the finger has moved far enough.
  bool canCancelContentTouches() const { return canCancelContentTouches_; }
  void setCanCancelContentTouches(bool on) { canCancelContentTouches_ = on; }
  virtual bool touchesShouldCancelInContentView(UIView& view);
  bool delaysContentTouches() const { return delaysContentTouches_; }
  void setDelaysContentTouches(bool on) { delaysContentTouches_ = on; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
  void setShowsHorizontalScrollIndicator(bool on) { showsHorizontalIndicator_ = on; }
  // The share of its speed a flick's glide keeps each millisecond (normal
  // by default): a flick released at v points per millisecond glides
  // v * rate / (1 - rate) points. A rate is kept between the fast and the
  // normal one: below the fast rate it stops as the fast one does, and at
  // or above the normal one (1 or more would glide for ever) it glides as
  // the normal one does. Paging and a spring back from past an edge always
  // come to rest at the fast rate.
  CGFloat decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(CGFloat rate);

  // ---- Indicators ----
  // The thin dark bars along the right edge (vertical) and the bottom edge
  // (horizontal) that show which part of the content is in view: the bar's
  // length is the visible share of the track, its place the offset's share
  // of the scrollable range. An axis has its bar only while its shows...
  // flag is on and the content (with its insets) is larger than the bounds
  // on that axis. The bars are image views added on top of the content when
  // they show: while a drag moves the content, while it glides on, and on
  // flashScrollIndicators; kIndicatorFadeDelay seconds after the content
  // comes to rest (or after a flash) their alpha is set to 0 and the bars
  // that took it leave the view tree. The vertical bar's autoresizing mask
  // is the flexible left margin and the horizontal one's the flexible top
  // margin, as the image views' alpha rule expects of them.
  static constexpr CGFloat kIndicatorThickness = 2.5;
  static constexpr CGFloat kIndicatorInset = 2.5;
  static constexpr CGFloat kIndicatorMinimumLength = 7;
  static constexpr double kIndicatorFadeDelay = 0.5;
  // Shows the indicators of the axes that scroll for a moment, then fades
  // them as above. Nothing when neither axis scrolls.
  void flashScrollIndicators();
  // The indicator bars once made (null before); in the view tree only
  // while shown.
  const std::shared_ptr<UIImageView>& verticalScrollIndicator() const { return verticalIndicator_; }
  const std::shared_ptr<UIImageView>& horizontalScrollIndicator() const { return horizontalIndicator_; }

  // ---- State ----
  // A finger is down on the scroll view.
  bool isTracking() const { return tracking_; }
  // The finger has moved the content (from will-begin to did-end dragging).
  bool isDragging() const { return dragging_; }
  // The content is moving on after the finger lifted.
  bool isDecelerating() const { return decelerating_; }
  bool isZooming() const { return zooming_; }

  // ---- Zoom ----
  // 1 and 1 by default: no zooming until the maximum exceeds the minimum.
  CGFloat minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(CGFloat scale) { minimumZoomScale_ = scale; }
  CGFloat maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(CGFloat scale) { maximumZoomScale_ = scale; }
  CGFloat zoomScale() const { return zoomScale_; }
  // Scales the delegate's view for zooming by `scale`, kept within the
  // limits: the view's transform becomes that scale, its frame starts at the
  // content origin and the content size becomes its frame size. Calls
  // scrollViewDidZoom on each change; animated, over kAnimationDuration,
  // ending with scrollViewDidEndZooming. Without a view for zooming nothing
  // changes.
  void setZoomScale(CGFloat scale);
  void setZoomScale(CGFloat scale, bool animated);

  // ---- Delegate and recognisers ----
  std::shared_ptr<UIScrollViewDelegate> delegate() const { return delegate_.lock(); }
  virtual void setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return pan_; }
  const std::shared_ptr<UIPinchGestureRecognizer>& pinchGestureRecognizer() const { return pinch_; }

  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

  // Drags a finger through the event simulator from `from` to `to` (points
  // in the scroll view's visible area: (0, 0) is its top-left corner on
  // screen), lifting it at `releaseSpeed` points per second (0: the finger
  // stops before lifting, so nothing decelerates). The touches go to
  // whatever is hit in the scroll view's root view, as a person's would.
  // Requires: the scroll view has a superview (alone, nothing happens).
  void simulateDrag(CGPoint from, CGPoint to, CGFloat releaseSpeed);

  // ---- A drag another view follows ----
  // A view that follows a finger itself (a web page scrolling its own
  // document) moves the content offset while the finger drags, and tells the
  // scroll view where the drag begins and ends. The beginning stops a glide
  // under way and tells the delegate; the end, at the finger's last speed
  // (points per second, positive towards larger offsets), ends the drag as
  // the scroll view's own pan does: the content glides on at the
  // deceleration rate, or springs back inside its range.
  void beginFollowedDrag();
  void endFollowedDrag(CGPoint velocity);

 protected:
  void initWithFrame(CGRect frame) override;
  // Whether the finger now down went down on moving content (and stopped
  // it): such a touch is not a tap on what lies under it.
  bool touchStoppedScrolling() const { return touchStoppedScrolling_; }
  // The scrollable range of the content offset (see contentInset).
  CGPoint minimumContentOffset() const;
  CGPoint maximumContentOffset() const;
  CGPoint clampedContentOffset(CGPoint offset) const;
  // False: no room is made under the keyboard (a text view keeps its caret
  // in sight itself).
  virtual bool scrollsAboveKeyboard() const { return true; }

 private:
  struct Animation;

  void touchesWentDown();
  void touchesWentUp();
  void panned(UIPanGestureRecognizer& pan);
  void pinched(UIPinchGestureRecognizer& pinch);
  void endDragging(CGPoint velocity);

  // Sets the offset without stopping animations.
  void moveContentOffset(CGPoint offset);
  bool scrollsHorizontally() const;
  bool scrollsVertically() const;
  CGPoint pagingTarget(CGPoint velocity) const;

  void runAnimation(const std::shared_ptr<Animation>& animation);
  void scheduleFrame(const std::shared_ptr<Animation>& animation);
  // Cancels the scroll animation or deceleration, with no end call.
  void stopScrolling();
  void stopZoomAnimation();
  void decelerate(CGPoint target);
  std::shared_ptr<UIView> viewForZooming();
  void applyZoomScale(CGFloat scale, const std::shared_ptr<UIView>& view);
  // Holds the run loop in Tracking while tracking, dragging or decelerating.
  void updateRunLoopMode();
  // Sets the content size inside will/didChangeValueForKey.
  void changeContentSize(CGSize size);
  // Puts the bars of the axes that scroll on top at full alpha and cancels
  // a pending fade; false when no axis has a bar.
  bool showIndicators();
  bool isShown(const std::shared_ptr<UIImageView>& bar) const;
  // Places the bars that are in the view tree for the current offset.
  void layoutIndicators();
  // Fades the bars kIndicatorFadeDelay from now (replacing a pending fade).
  void fadeIndicatorsLater();
  void fadeIndicators();

  std::weak_ptr<UIScrollViewDelegate> delegate_;
  bool canCancelContentTouches_ = true;
  bool delaysContentTouches_ = true;
  std::shared_ptr<UIPanGestureRecognizer> pan_;
  std::shared_ptr<UIPinchGestureRecognizer> pinch_;
  std::shared_ptr<Animation> scrollAnimation_;
  std::shared_ptr<Animation> zoomAnimation_;
  std::shared_ptr<UIImageView> verticalIndicator_;
  std::shared_ptr<UIImageView> horizontalIndicator_;
  std::uint64_t indicatorFade_ = 0;
  CGSize contentSize_;
  UIEdgeInsets contentInset_;
  CGPoint dragStartOffset_;
  CGFloat minimumZoomScale_ = 1;
  CGFloat maximumZoomScale_ = 1;
  CGFloat zoomScale_ = 1;
  CGFloat pinchStartScale_ = 1;
  CGFloat decelerationRate_ = UIScrollViewDecelerationRateNormal;
  bool scrollEnabled_ = true;
  bool pagingEnabled_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool scrollsToTop_ = true;
  bool showsVerticalIndicator_ = true;
  bool showsHorizontalIndicator_ = true;
  bool tracking_ = false;
  bool dragging_ = false;
  bool decelerating_ = false;
  bool zooming_ = false;
  bool holdsTrackingMode_ = false;
  bool touchStoppedScrolling_ = false;
};

}  // namespace kelvo
