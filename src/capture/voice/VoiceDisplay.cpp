#include "capture/voice/VoiceDisplay.h"

#include <cstdio>
#include <numbers>

#include "platform/uikit/CABasicAnimation.h"

namespace kelvo {

std::string voiceTimeText(double seconds) {
  const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

std::shared_ptr<CABasicAnimation> voiceRingAnimation(double repeatSeconds) {
  auto animation = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
  animation->setToValue(2 * std::numbers::pi);
  animation->setDuration(1);
  animation->setCumulative(true);
  animation->setRepeatDuration(repeatSeconds);
  return animation;
}

}  // namespace kelvo
