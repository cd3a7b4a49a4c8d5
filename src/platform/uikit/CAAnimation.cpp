/*
 * Media time comes from the system clock; activeDuration finds an animation's running time in
 * clock seconds, and the notify methods report start and stop to the delegate.
 */
#include "platform/uikit/CAAnimation.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/foundation/Clock.h"

namespace kelvo {

double CACurrentMediaTime() { return systemClock().now(); }

double CAAnimation::activeDuration() const {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (speed_ == 0) return kInfinity;
  double active;
  if (repeatDuration_ > 0) {
    active = repeatDuration_;
  } else {
    if (std::isinf(repeatCount_)) return kInfinity;
    // Duration 1, autoreversing, 3 repeats at speed 2 gives 1 × 2 × 3 / 2 = 3 seconds; a repeat
    // duration overrides the count.
    const double oneRun = (duration_ > 0 ? duration_ : 0.25) * (autoreverses_ ? 2 : 1);
    active = oneRun * (repeatCount_ > 0 ? repeatCount_ : 1);
  }
  return active / std::fabs(speed_);
}

void CAAnimation::notifyStart() {
  if (auto d = delegate_.lock()) d->animationDidStart(shared_from_this());
}

void CAAnimation::notifyStop(bool finished) {
  auto self = shared_from_this();
  // The handler is taken out first so it runs at most once, after the delegate; `self` keeps the
  // animation alive through both.
  auto handler = std::exchange(stopHandler_, nullptr);
  if (auto d = delegate_.lock()) d->animationDidStop(self, finished);
  if (handler) handler(finished);
}

}  // namespace kelvo
