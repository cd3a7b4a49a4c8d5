// What the voice screens show alike: a clip's time as "m:ss", the
// turning ring of a running recording or download and the round play,
// pause and record buttons. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class CABasicAnimation;
class UIButton;

// "%d:%02d" of the whole seconds (the fraction dropped): 65.8 -> "1:05".
std::string voiceTimeText(double seconds);
// A full turn a second around the z axis, cumulative, repeated for
// `repeatSeconds`.
std::shared_ptr<CABasicAnimation> voiceRingAnimation(double repeatSeconds);
// A round button at `frame` (square): the white title on a green disc.
std::shared_ptr<UIButton> voiceRoundButton(CGRect frame, const char* title);

}  // namespace kelvo
