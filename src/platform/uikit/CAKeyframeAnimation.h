// An animation of one key path through a list of values at given key times
// (fractions 0...1 of the duration), or, for a point (a position), along a
// path. Held by std::shared_ptr; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/CAAnimation.h"
#include "platform/uikit/UIBezierPath.h"

namespace kelvo {

inline constexpr const char* kCAAnimationLinear = "linear";
inline constexpr const char* kCAAnimationDiscrete = "discrete";
inline constexpr const char* kCAAnimationPaced = "paced";

class CAKeyframeAnimation : public CAPropertyAnimation {
 public:
  static std::shared_ptr<CAKeyframeAnimation> animationWithKeyPath(std::string keyPath) {
    auto animation = std::make_shared<CAKeyframeAnimation>();
    animation->setKeyPath(std::move(keyPath));
    return animation;
  }
  std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CAKeyframeAnimation>(*this); }

  const std::vector<CAAnimationValue>& values() const { return values_; }
  void setValues(std::vector<CAAnimationValue> values) { values_ = std::move(values); }
  // Empty: the values are spaced evenly.
  const std::vector<double>& keyTimes() const { return keyTimes_; }
  void setKeyTimes(std::vector<double> times) { keyTimes_ = std::move(times); }
  const std::vector<std::string>& timingFunctions() const { return timingFunctions_; }
  void setTimingFunctions(std::vector<std::string> names) { timingFunctions_ = std::move(names); }
  // A point key path follows the path instead of the values: the keyframes
  // are the end points of its elements (a move to a point among them), the
  // key times and timing functions count per element as they do per value,
  // and between two keyframes the point runs along the element (a line or
  // curve; a move jumps). Null or empty: the values. Kept, not copied.
  const std::shared_ptr<const UIBezierPath>& path() const { return path_; }
  void setPath(std::shared_ptr<const UIBezierPath> path) { path_ = std::move(path); }
  const std::string& calculationMode() const { return calculationMode_; }
  void setCalculationMode(std::string mode) { calculationMode_ = std::move(mode); }

 private:
  std::vector<CAAnimationValue> values_;
  std::shared_ptr<const UIBezierPath> path_;
  std::vector<double> keyTimes_;
  std::vector<std::string> timingFunctions_;
  std::string calculationMode_ = kCAAnimationLinear;
};

}  // namespace kelvo
