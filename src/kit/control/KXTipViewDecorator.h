// Coloured tags that size themselves around their text: a stretchable
// picture behind a label, grown by a margin on each side, keeping either its
// right or its left edge. Colour codes: 2 yellow, 3 blue, 4 green, 5 red,
// anything else grey. Stateless; works on views the caller holds; main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIImageView;
class UILabel;

namespace KXTipViewDecorator {

inline constexpr CGFloat kHorizontalMargin = 4;
inline constexpr CGFloat kVerticalMargin = 2;

// The picture keeps its right edge and its top.
void setTip(const std::string& text, std::int64_t color, UILabel& label, UIImageView& imageView,
            CGFloat horizontalMargin = kHorizontalMargin, CGFloat verticalMargin = kVerticalMargin);
// The picture keeps its left edge and its top.
void setLeftTip(const std::string& text, std::int64_t color, UILabel& label, UIImageView& imageView,
                CGFloat horizontalMargin = kHorizontalMargin, CGFloat verticalMargin = kVerticalMargin);
// The picture "image_tip_<colour word>" (stretchable, caps of 4) and the
// label's text colour of the code.
void setImageView(UIImageView& imageView, UILabel& label, std::int64_t color);

}  // namespace KXTipViewDecorator
}  // namespace kelvo
