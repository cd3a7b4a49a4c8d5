#include "platform/uikit/UIPinchGestureRecognizer.h"

#include <cmath>

#include "platform/uikit/UITouch.h"

namespace kelvo {

using S = UIGestureRecognizerState;

CGFloat UIPinchGestureRecognizer::distance() const {
  const auto& touches = trackedTouches();
  if (touches.size() < 2) return lastDistance_;
  const CGPoint a = touches[0]->locationInRoot(), b = touches[1]->locationInRoot();
  return std::hypot(a.x - b.x, a.y - b.y);
}

CGFloat UIPinchGestureRecognizer::scale() const {
  if (baseDistance_ <= 0) return 1;
  return distance() / baseDistance_;
}

void UIPinchGestureRecognizer::setScale(CGFloat scale) {
  if (scale > 0) baseDistance_ = distance() / scale;
}

void UIPinchGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesBegan(touches, event);
  if (trackedTouches().size() == 2) {
    baseDistance_ = startDistance_ = lastDistance_ = distance();
    lastTime_ = touches.front()->timestamp();
  } else if (trackedTouches().size() > 2 && state() == S::Possible) {
    setState(S::Failed);
  }
}

void UIPinchGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesMoved(touches, event);
  if (trackedTouches().size() != 2) return;
  const CGFloat d = distance();
  const double t = touches.front()->timestamp();
  if (t > lastTime_ && baseDistance_ > 0) velocity_ = (d - lastDistance_) / baseDistance_ / (t - lastTime_);
  lastDistance_ = d;
  lastTime_ = t;
  if (state() == S::Possible) {
    if (std::fabs(d - startDistance_) >= 5) setState(S::Began);
  } else if (state() == S::Began || state() == S::Changed) {
    setState(S::Changed);
  }
}

void UIPinchGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  lastDistance_ = distance();
  UIGestureRecognizer::touchesEnded(touches, event);
  if (state() == S::Began || state() == S::Changed) {
    setState(S::Ended);
  } else if (state() == S::Possible && trackedTouches().empty()) {
    setState(S::Failed);
  }
}

void UIPinchGestureRecognizer::reset() {
  UIGestureRecognizer::reset();
  baseDistance_ = startDistance_ = lastDistance_ = 0;
  velocity_ = 0;
}

}  // namespace kelvo
