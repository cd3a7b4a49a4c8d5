#include "shell/base/titles/BackButtonSkin.h"

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

const BackButtonSkin BackButtonSkin::kTwoCharacters{CGRectMake(0, 20, 55, 44), "button_back_2_words",
                                                    "button_back_2_words_down"};
const BackButtonSkin BackButtonSkin::kThreeCharacters{CGRectMake(0, 20, 65, 44), "button_back_3_words",
                                                      "button_back_3_words_down"};
const BackButtonSkin BackButtonSkin::kFourCharacters{CGRectMake(0, 20, 78, 44), "button_back_4_words",
                                                     "button_back_4_words_down"};
const UIEdgeInsets BackButtonSkin::kTitleInsets{2, 25, 0, 0};

void BackButtonSkin::applyTo(UIButton& button) const {
  button.setFrame(frame);
  button.setBackgroundImage(UIImage::imageNamed(normalImage), UIControlStateNormal);
  button.setBackgroundImage(UIImage::imageNamed(highlightedImage), UIControlStateHighlighted);
  button.setTitleEdgeInsets(kTitleInsets);
}

}  // namespace kelvo
