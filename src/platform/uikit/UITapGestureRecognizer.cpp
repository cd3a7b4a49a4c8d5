/*
 * Counts taps and fingers across the touch callbacks: touchesBegan records each finger's start
 * point and the most fingers down in this tap, touchesMoved fails once a tracked finger strays
 * past kAllowableMovement, and touchesEnded, after every finger lifts, counts the tap and either
 * recognises or waits under a timer for the next one. reset clears the counters so each gesture
 * starts from zero taps.
 */
#include "platform/uikit/UITapGestureRecognizer.h"

#include <cmath>

#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

bool UITapGestureRecognizer::isSingleTapOfAnotherView(const UIGestureRecognizer& recognizer, const UIView& view) {
  // The cast rules out other recognizer kinds, so only a tap needing one tap of one finger
  // qualifies.
  const auto* tap = dynamic_cast<const UITapGestureRecognizer*>(&recognizer);
  return tap && recognizer.view().get() != &view && tap->numberOfTapsRequired() == 1 &&
         tap->numberOfTouchesRequired() == 1;
}

void UITapGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesBegan(touches, event);
  // A finger going down means the next tap has come, so the timer that would fail the wait stops.
  cancelTimer();
  setWaitingForMoreTouches(false);
  for (const auto& touch : touches) starts_.push_back({touch.get(), touch->locationInRoot()});
  // Keeps the most fingers down at once in this tap, so a third finger on a two-finger tap fails
  // at once.
  touchesThisTap_ = std::max(touchesThisTap_, trackedTouches().size());
  if (touchesThisTap_ > static_cast<std::size_t>(touchesRequired_)) setState(UIGestureRecognizerState::Failed);
}

void UITapGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesMoved(touches, event);
  for (const auto& touch : touches) {
    for (const auto& [t, start] : starts_) {
      if (t != touch.get()) continue;
      const CGPoint p = touch->locationInRoot();
      if (std::hypot(p.x - start.x, p.y - start.y) > kAllowableMovement) {
        setState(UIGestureRecognizerState::Failed);
        return;
      }
    }
  }
}

void UITapGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesEnded(touches, event);
  if (!trackedTouches().empty()) return;
  starts_.clear();
  // A tap whose most fingers fell short of the number required fails here, once all are up.
  if (touchesThisTap_ != static_cast<std::size_t>(touchesRequired_)) {
    setState(UIGestureRecognizerState::Failed);
    return;
  }
  // Cleared for the next tap, so each tap's finger count is checked on its own.
  touchesThisTap_ = 0;
  if (++taps_ >= tapsRequired_) {
    setState(UIGestureRecognizerState::Recognized);
    return;
  }
  // Wait for the next tap; fail when it does not come in time.
  setWaitingForMoreTouches(true);
  startTimer(kMaximumTapInterval, [](UIGestureRecognizer& r) { r.setState(UIGestureRecognizerState::Failed); });
}

void UITapGestureRecognizer::reset() {
  UIGestureRecognizer::reset();
  cancelTimer();
  taps_ = 0;
  touchesThisTap_ = 0;
  starts_.clear();
}

}  // namespace kelvo
