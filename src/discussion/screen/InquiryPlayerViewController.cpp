#include "discussion/screen/InquiryPlayerViewController.h"

#include <utility>

namespace kelvo {

InquiryPlayerViewController::InquiryPlayerViewController(std::string nibName, std::shared_ptr<AudioSource> audio,
                                                         Value bubblePlayer)
    : AudioPlayerViewController(std::move(nibName), std::move(audio)), bubblePlayer_(std::move(bubblePlayer)) {}

InquiryPlayerViewController::~InquiryPlayerViewController() = default;

void InquiryPlayerViewController::setStartButtonStyle(UIButton&) {}
void InquiryPlayerViewController::setPauseButtonStyle(UIButton&) {}
void InquiryPlayerViewController::setPlayProgressSliderStyle(UISlider&) {}

}  // namespace kelvo
