// What the user area's two pull indicators (UpdatingView and
// KXRefreshLoadingView) share: the picture that turns a fixed step with each
// scroll report, the endless spin while a reload runs, and freezing the
// picture's clock so the spin stops where it is while the indicator slides
// back. Free functions over the picture's view and layer; main thread.
#pragma once

#include <functional>
#include <memory>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class CALayer;
class UIView;

// The key the spin runs under on the picture's layer.
inline constexpr const char* kPullSpinAnimationKey = "autor_rotation_animation";
// One turn step per scroll report, in radians.
inline constexpr double kPullSpinStep = 0.1;

// Turns `picture` by +kPullSpinStep when `forward`, else by -kPullSpinStep,
// on top of its current transform.
void turnPullPicture(UIView& picture, bool forward);

// Adds the spin to `layer`: "transform.rotation.z" by three turns (the float
// 18.849556) every 2 s, cumulative, linear, fill mode both, repeating until
// it is removed. Replaces a spin already running.
void addPullSpin(const std::shared_ptr<CALayer>& layer);

// Stops the layer's clock at its current time (speed 0, time offset there).
void pauseLayer(const std::shared_ptr<CALayer>& layer);
// Restarts the layer's clock from where pauseLayer stopped it.
void resumLayer(const std::shared_ptr<CALayer>& layer);

// The end of a spin: `picture` freezes where it is, `view` slides to `rest`
// over `seconds`, and when the slide is over (or replaced) the spin leaves
// the picture, `then` runs and the picture's clock restarts. Nothing runs
// for a view that is gone by then.
void slideBackFrozen(const std::shared_ptr<UIView>& view, CGRect rest, double seconds,
                     const std::shared_ptr<UIView>& picture, std::function<void()> then);

}  // namespace kelvo
