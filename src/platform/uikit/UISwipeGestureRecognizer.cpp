#include "platform/uikit/UISwipeGestureRecognizer.h"

#include <cmath>

namespace kelvo {

using S = UIGestureRecognizerState;

void UISwipeGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesBegan(touches, event);
  if (trackedTouches().size() > static_cast<std::size_t>(touchesRequired_)) {
    setState(S::Failed);
    return;
  }
  start_ = locationInView(nullptr);
}

void UISwipeGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesMoved(touches, event);
  if (state() != S::Possible || trackedTouches().size() != static_cast<std::size_t>(touchesRequired_)) return;
  const CGPoint p = locationInView(nullptr);
  const CGFloat dx = p.x - start_.x, dy = p.y - start_.y;
  const bool horizontal = std::fabs(dx) >= std::fabs(dy);
  const CGFloat along = horizontal ? std::fabs(dx) : std::fabs(dy);
  const CGFloat across = horizontal ? std::fabs(dy) : std::fabs(dx);
  if (along < kMinimumDistance) return;
  unsigned moved;
  if (horizontal) {
    moved = dx > 0 ? UISwipeGestureRecognizerDirectionRight : UISwipeGestureRecognizerDirectionLeft;
  } else {
    moved = dy > 0 ? UISwipeGestureRecognizerDirectionDown : UISwipeGestureRecognizerDirectionUp;
  }
  if ((direction_ & moved) && across * 2 < along) {
    setState(S::Recognized);
  } else {
    setState(S::Failed);
  }
}

void UISwipeGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesEnded(touches, event);
  if (state() == S::Possible && trackedTouches().empty()) setState(S::Failed);
}

}  // namespace kelvo
