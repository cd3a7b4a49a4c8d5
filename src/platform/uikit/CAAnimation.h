// Core Animation's animation objects: the base timing (duration, repeat,
// begin time, removal on completion) and the delegate that hears the start
// and the stop. A layer keeps a copy of each animation added to it, by key,
// and runs it on the run loop's clock (see CALayer). Subclasses:
// CABasicAnimation, CAKeyframeAnimation, CAAnimationGroup, CATransition.
// Held by std::shared_ptr; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/UIColor.h"

namespace kelvo {

class CAAnimation;

// A value an animation moves between: a number (opacity, an angle, a scale),
// a point, a size, a rectangle, a transform or a colour. Empty when unset.
using CAAnimationValue =
    std::variant<std::monostate, double, CGPoint, CGSize, CGRect, CGAffineTransform, UIColor>;

// The delegate is held weakly. Both calls come on the main run loop after the
// call that started or stopped the animation has returned; `animation` is the
// copy the layer runs.
class CAAnimationDelegate {
 public:
  virtual ~CAAnimationDelegate() = default;
  virtual void animationDidStart(const std::shared_ptr<CAAnimation>& animation) { (void)animation; }
  // finished: true when the animation ran to its end, false when it was
  // removed first (removeAnimationForKey, removeAllAnimations, replaced by an
  // animation under the same key, or its layer went away).
  virtual void animationDidStop(const std::shared_ptr<CAAnimation>& animation, bool finished) {
    (void)animation;
    (void)finished;
  }
};

inline constexpr const char* kCAMediaTimingFunctionLinear = "linear";
inline constexpr const char* kCAMediaTimingFunctionEaseIn = "easeIn";
inline constexpr const char* kCAMediaTimingFunctionEaseOut = "easeOut";
inline constexpr const char* kCAMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
inline constexpr const char* kCAMediaTimingFunctionDefault = "default";

inline constexpr const char* kCAFillModeRemoved = "removed";
inline constexpr const char* kCAFillModeForwards = "forwards";
inline constexpr const char* kCAFillModeBackwards = "backwards";
inline constexpr const char* kCAFillModeBoth = "both";

class CAAnimation : public std::enable_shared_from_this<CAAnimation> {
 public:
  CAAnimation() = default;
  virtual ~CAAnimation() = default;

  static std::shared_ptr<CAAnimation> animation() { return std::make_shared<CAAnimation>(); }
  // A copy with the same settings (and delegate); the layer runs a copy.
  virtual std::shared_ptr<CAAnimation> copy() const { return std::make_shared<CAAnimation>(*this); }

  // Seconds; 0 means the platform's default of 0.25 s.
  double duration() const { return duration_; }
  void setDuration(double seconds) { duration_ = seconds; }
  // In the layer's time; 0 means "when added".
  double beginTime() const { return beginTime_; }
  void setBeginTime(double t) { beginTime_ = t; }
  // 0 means once; HUGE_VALF (infinity) forever.
  double repeatCount() const { return repeatCount_; }
  void setRepeatCount(double count) { repeatCount_ = count; }
  // When > 0, the whole active time, overriding repeatCount.
  double repeatDuration() const { return repeatDuration_; }
  void setRepeatDuration(double seconds) { repeatDuration_ = seconds; }
  bool autoreverses() const { return autoreverses_; }
  void setAutoreverses(bool on) { autoreverses_ = on; }
  double speed() const { return speed_; }
  void setSpeed(double speed) { speed_ = speed; }
  double timeOffset() const { return timeOffset_; }
  void setTimeOffset(double t) { timeOffset_ = t; }
  // Default true: a finished animation leaves the layer.
  bool isRemovedOnCompletion() const { return removedOnCompletion_; }
  void setRemovedOnCompletion(bool on) { removedOnCompletion_ = on; }
  const std::string& fillMode() const { return fillMode_; }
  void setFillMode(std::string mode) { fillMode_ = std::move(mode); }
  // One of the kCAMediaTimingFunction names.
  const std::string& timingFunction() const { return timingFunction_; }
  void setTimingFunction(std::string name) { timingFunction_ = std::move(name); }

  std::shared_ptr<CAAnimationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<CAAnimationDelegate>& delegate) { delegate_ = delegate; }

  // The time from start to natural end in the layer's time: duration (0 ->
  // 0.25) times the repeat count (at least 1), doubled when it autoreverses,
  // or repeatDuration when set, divided by the animation's speed. Infinite
  // when it repeats forever or its speed is 0.
  double activeDuration() const;

  // Called by the layer with the stop outcome, in addition to the delegate;
  // UIView's block animations use it to learn when their animations end.
  using StopHandler = std::function<void(bool finished)>;
  void setStopHandler(StopHandler handler) { stopHandler_ = std::move(handler); }

  // For CALayer: tells the delegate and the stop handler. The handler is
  // taken out before it runs, so it runs at most once.
  void notifyStart();
  void notifyStop(bool finished);

 private:
  double duration_ = 0;
  double beginTime_ = 0;
  double repeatCount_ = 0;
  double repeatDuration_ = 0;
  bool autoreverses_ = false;
  double speed_ = 1;
  double timeOffset_ = 0;
  bool removedOnCompletion_ = true;
  std::string fillMode_ = kCAFillModeRemoved;
  std::string timingFunction_ = kCAMediaTimingFunctionDefault;
  std::weak_ptr<CAAnimationDelegate> delegate_;
  StopHandler stopHandler_;
};

// An animation of one property of the layer, named by key path
// ("opacity", "position", "transform.rotation.z", ...).
class CAPropertyAnimation : public CAAnimation {
 public:
  std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CAPropertyAnimation>(*this); }

  const std::string& keyPath() const { return keyPath_; }
  void setKeyPath(std::string keyPath) { keyPath_ = std::move(keyPath); }
  bool isAdditive() const { return additive_; }
  void setAdditive(bool on) { additive_ = on; }
  bool isCumulative() const { return cumulative_; }
  void setCumulative(bool on) { cumulative_ = on; }

 private:
  std::string keyPath_;
  bool additive_ = false;
  bool cumulative_ = false;
};

// The current time on the media clock the layers run on (the run loop's
// clock, seconds).
double CACurrentMediaTime();

}  // namespace kelvo
