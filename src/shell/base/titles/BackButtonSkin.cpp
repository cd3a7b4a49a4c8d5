#include "shell/base/titles/BackButtonSkin.h"

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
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
  // The title starts right after the arrow: a text shorter than the skin
  // was cut for (one character on the four-character plate) stays by it.
  button.setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
  // Past the arrow there is room for the title at 13 points a character
  // (30 points for two): a larger font runs over the plate's edge.
  button.titleLabel()->setFont(UIFont::systemFontOfSize(kTitleFontSize));
}

}  // namespace kelvo
