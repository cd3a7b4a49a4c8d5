/*
 * Helpers shared by the two pull indicators. turnPullPicture steps a picture's transform once per
 * report. addPullSpin puts an endless spin under kPullSpinAnimationKey. pauseLayer and resumLayer
 * freeze and restart a layer's local clock. slideBackFrozen ties these together: it pauses,
 * animates the frame, and on completion removes the spin, runs the caller's step and restarts the
 * clock.
 */
#include "user/view/PullSpin.h"

#include <limits>

#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIView.h"

namespace kelvo {
namespace {

// Three full turns, written as the single-precision value the spin was
// always given.
constexpr double kThreeTurns = 18.849556;
constexpr double kSpinSeconds = 2.0;

}  // namespace

void turnPullPicture(UIView& picture, bool forward) {
  // Steps add up: three forward reports and one backward leave the picture turned by 0.2 radian.
  picture.setTransform(CGAffineTransformRotate(picture.transform(), forward ? kPullSpinStep : -kPullSpinStep));
}

void addPullSpin(const std::shared_ptr<CALayer>& layer) {
  if (!layer) return;
  auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
  spin->setByValue(kThreeTurns);
  spin->setDuration(kSpinSeconds);
  // Cumulative lets each repeat start where the last ended, so the picture never snaps back after
  // three turns.
  spin->setCumulative(true);
  // The largest finite float: the spin runs until it is removed.
  spin->setRepeatCount(std::numeric_limits<float>::max());
  spin->setTimingFunction(kCAMediaTimingFunctionLinear);
  spin->setFillMode(kCAFillModeBoth);
  layer->addAnimation(spin, kPullSpinAnimationKey);
}

void pauseLayer(const std::shared_ptr<CALayer>& layer) {
  if (!layer) return;
  // The time is taken in the layer's own timeline before speed 0, so the time offset holds the
  // frame on screen.
  const double pausedTime = layer->convertTime(CACurrentMediaTime(), nullptr);
  layer->setSpeed(0);
  layer->setTimeOffset(pausedTime);
}

void slideBackFrozen(const std::shared_ptr<UIView>& view, CGRect rest, double seconds,
                     const std::shared_ptr<UIView>& picture, std::function<void()> then) {
  std::shared_ptr<CALayer> layer = picture ? picture->layer() : nullptr;
  pauseLayer(layer);
  // Weak capture lets the view be freed mid-slide; the completion then returns early, leaving the
  // spin on and the clock paused.
  std::weak_ptr<UIView> weak = view;
  UIView::animateWithDuration(
      seconds,
      [weak, rest] {
        if (auto v = weak.lock()) v->setFrame(rest);
      },
      [weak, layer, then = std::move(then)](bool) {
        if (!weak.lock()) return;
        if (layer) layer->removeAnimationForKey(kPullSpinAnimationKey);
        if (then) then();
        // The clock restarts only after the spin is removed, so no remnant of the old spin
        // resumes.
        resumLayer(layer);
      });
}

void resumLayer(const std::shared_ptr<CALayer>& layer) {
  if (!layer) return;
  const double pausedTime = layer->timeOffset();
  layer->setSpeed(1.0);
  layer->setTimeOffset(0);
  // beginTime is zeroed before converting, so the new begin time subtracts only the paused time
  // and local time continues from where it stopped.
  layer->setBeginTime(0);
  layer->setBeginTime(layer->convertTime(CACurrentMediaTime(), nullptr) - pausedTime);
}

}  // namespace kelvo
