/*
 * Makes a community grade button through the filter subject base's title setup and gives its
 * selected state the community picture.
 */
#include "community/view/CommunityFilterButton.h"

#include "platform/uikit/UIImage.h"

namespace kelvo {

std::shared_ptr<CommunityFilterButton> CommunityFilterButton::initWithFrame(CGRect frame, const std::string& title) {
  auto button = make<CommunityFilterButton>(frame);
  button->setUpWithTitle(title);
  return button;
}

void CommunityFilterButton::setButtonImage() {
  setBackgroundImage(UIImage::imageNamed(kSelectedPicture), UIControlStateSelected);
}

}  // namespace kelvo
