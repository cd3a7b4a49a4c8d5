// An animation of one key path through a list of values at given key times
// (fractions 0...1 of the duration). Held by std::shared_ptr; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/CAAnimation.h"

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
  const std::string& calculationMode() const { return calculationMode_; }
  void setCalculationMode(std::string mode) { calculationMode_ = std::move(mode); }

 private:
  std::vector<CAAnimationValue> values_;
  std::vector<double> keyTimes_;
  std::vector<std::string> timingFunctions_;
  std::string calculationMode_ = kCAAnimationLinear;
};

}  // namespace kelvo
