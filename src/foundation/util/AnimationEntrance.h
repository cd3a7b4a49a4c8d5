// Builders of the layer animations that entrance effects use (a badge
// popping in, a sparkle growing and shrinking). Every animation built here
// stays on its final state once it ends: it is not removed on completion and
// fills forwards. Stateless functions; main thread (animations are).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/CAAnimation.h"

namespace kelvo {

class CAAnimationGroup;
class CABasicAnimation;
class CAKeyframeAnimation;
class UIBezierPath;

namespace AnimationEntrance {

// A keyframe animation of `keyPath` along `bezierPath` when one is given
// (a point key path such as "position"), else through `values`, at
// `keyTimes` (fractions of the duration; empty spaces the keyframes evenly)
// with `timingFunctions` (kCAMediaTimingFunction names) between them, over
// `duration` seconds.
std::shared_ptr<CAKeyframeAnimation> getKeyframeAnimation(std::string keyPath,
                                                          std::shared_ptr<const UIBezierPath> bezierPath,
                                                          std::vector<CAAnimationValue> values,
                                                          std::vector<std::string> timingFunctions,
                                                          std::vector<double> keyTimes, double duration);
// A basic animation of `keyPath` with the from, to and by values (an empty
// value is unset) over `duration` seconds.
std::shared_ptr<CABasicAnimation> getBasicAnimation(std::string keyPath, CAAnimationValue fromValue,
                                                    CAAnimationValue toValue, CAAnimationValue byValue,
                                                    double duration);
// The animations run together over `duration` seconds.
std::shared_ptr<CAAnimationGroup> getAnimationGroup(std::vector<std::shared_ptr<CAAnimation>> animations,
                                                    double duration);

}  // namespace AnimationEntrance
}  // namespace kelvo
