#include "capture/voice/VoiceDisplay.h"

#include <cstdio>
#include <numbers>

#include "foundation/style/ColorStyle.h"
#include "platform/uikit/CABasicAnimation.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"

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

std::shared_ptr<UIButton> voiceRoundButton(CGRect frame, const char* title) {
  auto b = UIButton::create(frame);
  b->setTitle(title, UIControlStateNormal);
  b->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  b->setBackgroundColor(ColorStyle::readableGreenColor());
  b->layer()->setCornerRadius(frame.size.width / 2);
  return b;
}

}  // namespace kelvo
