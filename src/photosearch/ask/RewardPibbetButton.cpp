/*
 * Builds one reward-amount button and restyles it as it is chosen or made unaffordable.
 * initWithMoney sets the size, the "<n>颗" title and the highlighted look. setMySelected and
 * setMyEnabled change only the normal-state background and title colour, through applyLook. The
 * chosen and affordable flags live in their own fields rather than in the control's state, so
 * setMyEnabled(true) can restore whichever chosen look was last recorded.
 */
#include "photosearch/ask/RewardPibbetButton.h"

#include <string>

#include "account/model/UserMoney.h"
#include "foundation/style/ColorStyle.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {
namespace {

constexpr const char* kNormalBackground = "image_question_pibbet_button";
constexpr const char* kDownBackground = "image_question_pibbet_button_down";
constexpr const char* kDisabledBackground = "image_question_pibbet_button_disable";

}  // namespace

std::shared_ptr<RewardPibbetButton> RewardPibbetButton::initWithMoney(std::shared_ptr<UserMoney> money) {
  auto button = make<RewardPibbetButton>(CGRectMake(0, 0, kWidth, kHeight));
  // A null money still builds a button, titled "0颗".
  const int amount = money ? money->pibbetNum : 0;
  button->money_ = std::move(money);
  button->applyLook(kNormalBackground, ColorStyle::questionViewPibbetGreenColor());
  button->setBackgroundImage(UIImage::imageNamed(kDownBackground), UIControlStateHighlighted);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
  button->setTitle(std::to_string(amount) + "颗", UIControlStateNormal);
  // Moves the title 25 points right inside the 75-point width.
  button->setTitleEdgeInsets(UIEdgeInsets{0, 25, 0, 0});
  return button;
}

void RewardPibbetButton::applyLook(const char* background, const UIColor& titleColor) {
  setBackgroundImage(UIImage::imageNamed(background), UIControlStateNormal);
  setTitleColor(titleColor, UIControlStateNormal);
}

void RewardPibbetButton::setMySelected(bool selected) {
  if (selected) {
    applyLook(kDownBackground, UIColor::whiteColor());
  } else {
    applyLook(kNormalBackground, ColorStyle::questionViewPibbetGreenColor());
  }
  mySelected_ = selected;
}

void RewardPibbetButton::setMyEnabled(bool enabled) {
  if (enabled) {
    // Re-applies the look for mySelected_ to undo the gray look. It runs before myEnabled_ is
    // written, and setMySelected does not read myEnabled_.
    setMySelected(mySelected_);
  } else {
    applyLook(kDisabledBackground, ColorStyle::questionViewPibbetGrayColor());
  }
  myEnabled_ = enabled;
}

}  // namespace kelvo
