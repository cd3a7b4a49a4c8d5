// What the voice screens show alike: a clip's time as "m:ss" and the
// turning ring of a running recording or download. Main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class CABasicAnimation;

// "%d:%02d" of the whole seconds (the fraction dropped): 65.8 -> "1:05".
std::string voiceTimeText(double seconds);
// A full turn a second around the z axis, cumulative, repeated for
// `repeatSeconds`.
std::shared_ptr<CABasicAnimation> voiceRingAnimation(double repeatSeconds);

}  // namespace kelvo
