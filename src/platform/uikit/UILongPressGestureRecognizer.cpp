#include "platform/uikit/UILongPressGestureRecognizer.h"

#include <cmath>

#include "platform/uikit/UITouch.h"

namespace kelvo {

using S = UIGestureRecognizerState;

void UILongPressGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesBegan(touches, event);
  if (state() != S::Possible) return;
  const auto count = trackedTouches().size();
  if (count > static_cast<std::size_t>(touchesRequired_)) {
    cancelTimer();
    setState(S::Failed);
    return;
  }
  if (count != static_cast<std::size_t>(touchesRequired_)) return;
  start_ = locationInView(nullptr);
  startTimer(minimumPressDuration_, [](UIGestureRecognizer& r) {
    if (r.state() == S::Possible && r.numberOfTouches() > 0) r.setState(S::Began);
  });
}

void UILongPressGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesMoved(touches, event);
  if (state() == S::Possible) {
    const CGPoint p = locationInView(nullptr);
    if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_) {
      cancelTimer();
      setState(S::Failed);
    }
  } else if (state() == S::Began || state() == S::Changed) {
    setState(S::Changed);
  }
}

void UILongPressGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesEnded(touches, event);
  if (state() == S::Possible) {
    cancelTimer();
    setState(S::Failed);
  } else if ((state() == S::Began || state() == S::Changed) && trackedTouches().empty()) {
    setState(S::Ended);
  }
}

void UILongPressGestureRecognizer::reset() {
  UIGestureRecognizer::reset();
  cancelTimer();
}

}  // namespace kelvo
