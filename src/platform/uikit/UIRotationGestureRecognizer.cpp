#include "platform/uikit/UIRotationGestureRecognizer.h"

#include <cmath>
#include <numbers>

#include "platform/uikit/UITouch.h"

namespace kelvo {

using S = UIGestureRecognizerState;

namespace {

CGFloat unwrap(CGFloat a) {
  while (a > std::numbers::pi) a -= 2 * std::numbers::pi;
  while (a < -std::numbers::pi) a += 2 * std::numbers::pi;
  return a;
}

}  // namespace

CGFloat UIRotationGestureRecognizer::angle() const {
  const auto& touches = trackedTouches();
  if (touches.size() < 2) return lastAngle_;
  const CGPoint a = touches[0]->locationInRoot(), b = touches[1]->locationInRoot();
  return std::atan2(b.y - a.y, b.x - a.x);
}

CGFloat UIRotationGestureRecognizer::turnedSince(CGFloat from) const { return unwrap(angle() - from); }

CGFloat UIRotationGestureRecognizer::rotation() const { return tracking_ ? turnedSince(baseAngle_) : 0; }

void UIRotationGestureRecognizer::setRotation(CGFloat rotation) { baseAngle_ = angle() - rotation; }

void UIRotationGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesBegan(touches, event);
  if (trackedTouches().size() == 2) {
    baseAngle_ = startAngle_ = lastAngle_ = angle();
    lastTime_ = touches.front()->timestamp();
    tracking_ = true;
  } else if (trackedTouches().size() > 2 && state() == S::Possible) {
    setState(S::Failed);
  }
}

void UIRotationGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent* event) {
  UIGestureRecognizer::touchesMoved(touches, event);
  if (trackedTouches().size() != 2) return;
  const CGFloat a = angle();
  const double t = touches.front()->timestamp();
  if (t > lastTime_) velocity_ = unwrap(a - lastAngle_) / (t - lastTime_);
  lastAngle_ = a;
  lastTime_ = t;
  if (state() == S::Possible) {
    if (std::fabs(turnedSince(startAngle_)) >= 0.05) setState(S::Began);
  } else if (state() == S::Began || state() == S::Changed) {
    setState(S::Changed);
  }
}

void UIRotationGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  lastAngle_ = angle();
  UIGestureRecognizer::touchesEnded(touches, event);
  if (state() == S::Began || state() == S::Changed) {
    setState(S::Ended);
  } else if (state() == S::Possible && trackedTouches().empty()) {
    setState(S::Failed);
  }
}

void UIRotationGestureRecognizer::reset() {
  UIGestureRecognizer::reset();
  baseAngle_ = startAngle_ = lastAngle_ = 0;
  velocity_ = 0;
  tracking_ = false;
}

}  // namespace kelvo
