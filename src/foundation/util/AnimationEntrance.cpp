#include "foundation/util/AnimationEntrance.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/uikit/CAAnimationGroup.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/CAKeyframeAnimation.h"

namespace kelvo::AnimationEntrance {
namespace {

// Entrance effects leave the layer as they end, not as it was before.
void keepFinalState(CAAnimation& animation, double duration) {
  animation.setDuration(duration);
  animation.setRemovedOnCompletion(false);
  animation.setFillMode(kCAFillModeForwards);
}

}  // namespace

std::shared_ptr<CAKeyframeAnimation> getKeyframeAnimation(std::string keyPath,
                                                          std::shared_ptr<const UIBezierPath> bezierPath,
                                                          std::vector<CAAnimationValue> values,
                                                          std::vector<std::string> timingFunctions,
                                                          std::vector<double> keyTimes, double duration) {
  auto animation = CAKeyframeAnimation::animationWithKeyPath(std::move(keyPath));
  if (bezierPath) {
    animation->setPath(std::move(bezierPath));
  } else {
    animation->setValues(std::move(values));
  }
  animation->setTimingFunctions(std::move(timingFunctions));
  animation->setKeyTimes(std::move(keyTimes));
  keepFinalState(*animation, duration);
  return animation;
}

std::shared_ptr<CABasicAnimation> getBasicAnimation(std::string keyPath, CAAnimationValue fromValue,
                                                    CAAnimationValue toValue, CAAnimationValue byValue,
                                                    double duration) {
  auto animation = CABasicAnimation::animationWithKeyPath(std::move(keyPath));
  animation->setFromValue(std::move(fromValue));
  animation->setToValue(std::move(toValue));
  animation->setByValue(std::move(byValue));
  keepFinalState(*animation, duration);
  return animation;
}

std::shared_ptr<CAAnimationGroup> getAnimationGroup(std::vector<std::shared_ptr<CAAnimation>> animations,
                                                    double duration) {
  auto group = CAAnimationGroup::animation();
  group->setAnimations(std::move(animations));
  keepFinalState(*group, duration);
  return group;
}

}  // namespace kelvo::AnimationEntrance
