/*
 * Draws a ring track with an arc over it that covers progress_ of a full turn, and animates
 * changes by stepping progress_ toward target_ on main run loop timers. setProgress cancels any
 * running animation before starting a new one, and each timer tick schedules the next until the
 * animation is done.
 */
#include "platform/uikit/CircularProgressView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIGraphics.h"

namespace kelvo {

// Cancels a pending tick so the run loop keeps no timer for a view that is gone.
CircularProgressView::~CircularProgressView() { stopAnimation(); }

void CircularProgressView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setBackgroundColor(UIColor::clearColor());
  setOpaque(false);
}

void CircularProgressView::setProgress(CGFloat progress, bool animated) {
  const CGFloat value = std::isnan(progress) ? 0 : std::clamp<CGFloat>(progress, 0, 1);
  stopAnimation();
  target_ = value;
  // Unanimated calls, and animated ones that change nothing, redraw at once with no timer.
  if (!animated || value == progress_) {
    progress_ = value;
    setNeedsDisplay();
    return;
  }
  animationStart_ = progress_;
  animationElapsed_ = 0;
  scheduleFrame();
}

void CircularProgressView::scheduleFrame() {
  std::weak_ptr<CircularProgressView> weak = sharedFromThisAs<CircularProgressView>();
  auto& loop = RunLoop::main();
  frameTimer_ = loop.schedule(systemClock().now() + kFrameInterval, true, [weak] {
    auto self = weak.lock();
    if (!self) return;
    // Cleared first because this timer has already fired, so stopAnimation will not cancel it; the
    // weak pointer makes a tick after the view is gone do nothing.
    self->frameTimer_ = 0;
    self->animationElapsed_ += kFrameInterval;
    const double share = std::min(1.0, self->animationElapsed_ / kAnimationDuration);
    // Linear from the start value: going from 0.2 to 0.6, share 0.5 gives 0.4; share reaches 1
    // after kAnimationDuration of ticks, which ends on target_ and stops rescheduling.
    self->progress_ = self->animationStart_ + (self->target_ - self->animationStart_) * share;
    self->setNeedsDisplay();
    if (share < 1) self->scheduleFrame();
  });
}

void CircularProgressView::stopAnimation() {
  if (frameTimer_ != 0) RunLoop::main().cancel(std::exchange(frameTimer_, 0));
}

void CircularProgressView::drawRect(CGRect rect) {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context) return;
  const CGFloat radius = std::min(rect.size.width, rect.size.height) / 2;
  if (radius <= 0) return;
  const CGFloat thickness = radius * thicknessRatio_;
  const CGFloat cx = rect.origin.x + rect.size.width / 2;
  const CGFloat cy = rect.origin.y + rect.size.height / 2;
  // The stroke is centred on the path, so the ring sits half a thickness inside to keep the whole
  // line within the rect: a 100×60 rect gives radius 30, and a thickness of 3 gives ring 28.5.
  const CGFloat ring = radius - thickness / 2;
  context->setLineWidth(thickness);
  context->setStrokeColor({trackTint_.red(), trackTint_.green(), trackTint_.blue(), trackTint_.alpha()});
  context->beginPath();
  context->addArc(cx, cy, ring, 0, 2 * std::numbers::pi, false);
  context->strokePath();
  if (progress_ <= 0) return;
  // Clockwise on screen from twelve o'clock.
  const CGFloat start = -std::numbers::pi / 2;
  context->setStrokeColor({progressTint_.red(), progressTint_.green(), progressTint_.blue(), progressTint_.alpha()});
  context->beginPath();
  context->addArc(cx, cy, ring, start, start + 2 * std::numbers::pi * progress_, false);
  context->strokePath();
}

}  // namespace kelvo
