// The back button skins by the length of the back text: the frame and the
// two background images of a 2-, 3- or 4-character button. Lengths are
// counted in UTF-16 units.
#pragma once

#include <cstddef>
#include <string>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIButton;

struct BackButtonSkin {
  CGRect frame;
  const char* normalImage;
  const char* highlightedImage;

  static const BackButtonSkin kTwoCharacters;
  static const BackButtonSkin kThreeCharacters;
  static const BackButtonSkin kFourCharacters;
  // The title's insets that leave the pictures' arrow its room.
  static const UIEdgeInsets kTitleInsets;
  // The title's font size.
  static constexpr CGFloat kTitleFontSize = 13;

  // Sets the button's frame, its normal and highlighted background images,
  // the title's insets, font and its place right after the arrow.
  void applyTo(UIButton& button) const;
};

}  // namespace kelvo
