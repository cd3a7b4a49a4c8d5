// An animation of one key path from a value to a value (or by an amount).
// Held by std::shared_ptr; main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/CAAnimation.h"

namespace kelvo {

class CABasicAnimation : public CAPropertyAnimation {
 public:
  static std::shared_ptr<CABasicAnimation> animationWithKeyPath(std::string keyPath) {
    auto animation = std::make_shared<CABasicAnimation>();
    animation->setKeyPath(std::move(keyPath));
    return animation;
  }
  std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CABasicAnimation>(*this); }

  const CAAnimationValue& fromValue() const { return fromValue_; }
  void setFromValue(CAAnimationValue value) { fromValue_ = std::move(value); }
  const CAAnimationValue& toValue() const { return toValue_; }
  void setToValue(CAAnimationValue value) { toValue_ = std::move(value); }
  const CAAnimationValue& byValue() const { return byValue_; }
  void setByValue(CAAnimationValue value) { byValue_ = std::move(value); }

 private:
  CAAnimationValue fromValue_;
  CAAnimationValue toValue_;
  CAAnimationValue byValue_;
};

}  // namespace kelvo
