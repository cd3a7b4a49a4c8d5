#include "discussion/screen/InquiryPlayerViewController.h"

#include <cstdio>
#include <utility>

#include "discussion/BubblePlayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UISlider.h"

namespace kelvo {

namespace {

std::shared_ptr<UIImage> lookPicture(const char* format, std::int64_t playerId) {
  char name[96];
  std::snprintf(name, sizeof name, format, static_cast<long long>(playerId));
  return UIImage::imageNamed(name);
}

// The look's picture is the whole button (its disc and its play or pause
// sign): the plain player's word and green disc give way to it, the word
// staying what a screen reader says. A look without its picture keeps the
// plain button.
void skinButton(UIButton& button, const char* format, std::int64_t playerId) {
  auto picture = lookPicture(format, playerId);
  button.setBackgroundImage(picture, UIControlStateNormal);
  button.setBackgroundImage(picture, UIControlStateHighlighted);
  if (!picture) return;
  button.setAccessibilityLabel(button.titleForState(UIControlStateNormal));
  button.setTitle(std::nullopt, UIControlStateNormal);
  button.setBackgroundColor(UIColor::clearColor());
}

}  // namespace

InquiryPlayerViewController::InquiryPlayerViewController(std::string nibName, std::shared_ptr<AudioSource> audio,
                                                         std::shared_ptr<BubblePlayer> bubblePlayer)
    : AudioPlayerViewController(std::move(nibName), std::move(audio)), bubblePlayer_(std::move(bubblePlayer)) {}

InquiryPlayerViewController::~InquiryPlayerViewController() = default;

void InquiryPlayerViewController::setStartButtonStyle(UIButton& button) {
  if (!bubblePlayer_) return AudioPlayerViewController::setStartButtonStyle(button);
  skinButton(button, kStartFormat, bubblePlayer_->playerId);
}

void InquiryPlayerViewController::setPauseButtonStyle(UIButton& button) {
  if (!bubblePlayer_) return AudioPlayerViewController::setPauseButtonStyle(button);
  skinButton(button, kPauseFormat, bubblePlayer_->playerId);
}

void InquiryPlayerViewController::setPlayProgressSliderStyle(UISlider& slider) {
  if (!bubblePlayer_) return AudioPlayerViewController::setPlayProgressSliderStyle(slider);
  slider.setMinimumTrackImage(lookPicture(kPlayedTrackFormat, bubblePlayer_->playerId), UIControlStateNormal);
  slider.setMaximumTrackImage(UIImage::imageNamed(kTrack), UIControlStateNormal);
  slider.setThumbImage(lookPicture(kThumbFormat, bubblePlayer_->playerId), UIControlStateNormal);
}

}  // namespace kelvo
