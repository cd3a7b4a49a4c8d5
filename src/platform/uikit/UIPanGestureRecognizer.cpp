#include "platform/uikit/UIPanGestureRecognizer.h"

#include <cmath>

#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

using S = UIGestureRecognizerState;

CGPoint UIPanGestureRecognizer::deltaInView(CGPoint delta, const std::shared_ptr<UIView>& view) const {
  auto root = trackedTouches().empty() ? nullptr : trackedTouches().front()->rootView();
  if (!view || !root || view == root) return delta;
  const CGPoint a = view->convertPointFromView(CGPointZero, root);
  const CGPoint b = view->convertPointFromView(delta, root);
  return {b.x - a.x, b.y - a.y};
}

CGPoint UIPanGestureRecognizer::translationInView(const std::shared_ptr<UIView>& view) const {
  const CGPoint c = trackedTouches().empty() ? last_ : current();
  return deltaInView({c.x - start_.x, c.y - start_.y}, view);
}

void UIPanGestureRecognizer::setTranslation(CGPoint translation, const std::shared_ptr<UIView>& view) {
  const CGPoint inRoot = deltaInView(translation, view);
  const CGPoint c = trackedTouches().empty() ? last_ : current();
  start_ = {c.x - inRoot.x, c.y - inRoot.y};
}

CGPoint UIPanGestureRecognizer::velocityInView(const std::shared_ptr<UIView>& view) const {
  return deltaInView(velocity_, view);
}

void UIPanGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  const bool first = trackedTouches().empty();
  const CGPoint before = first ? CGPointZero : current();
  UIGestureRecognizer::touchesBegan(touches, event);
  if (trackedTouches().size() > maxTouches_ && state() == S::Possible) {
    setState(S::Failed);
    return;
  }
  if (first) {
    start_ = current();
  } else {
    // Another finger moves the centroid; the translation must not jump.
    const CGPoint after = current();
    start_ = {start_.x + after.x - before.x, start_.y + after.y - before.y};
  }
  last_ = current();
  lastTime_ = touches.empty() ? 0 : touches.front()->timestamp();
  velocity_ = CGPointZero;
}

void UIPanGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesMoved(touches, event);
  const CGPoint c = current();
  const double t = touches.empty() ? lastTime_ : touches.front()->timestamp();
  if (t > lastTime_) velocity_ = {(c.x - last_.x) / (t - lastTime_), (c.y - last_.y) / (t - lastTime_)};
  last_ = c;
  lastTime_ = t;
  if (state() == S::Possible) {
    if (trackedTouches().size() < minTouches_) return;
    if (std::hypot(c.x - start_.x, c.y - start_.y) >= kHysteresis) setState(S::Began);
  } else if (state() == S::Began || state() == S::Changed) {
    setState(S::Changed);
  }
}

void UIPanGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesEnded(touches, event);
  if (!trackedTouches().empty()) return;
  if (state() == S::Began || state() == S::Changed) {
    setState(S::Ended);
  } else if (state() == S::Possible) {
    setState(S::Failed);
  }
}

void UIPanGestureRecognizer::reset() {
  UIGestureRecognizer::reset();
  velocity_ = CGPointZero;
}

}  // namespace kelvo
