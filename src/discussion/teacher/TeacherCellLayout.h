// The layout the teacher question and answer cells share: the text view
// made in code under the header, and the text and picture placed below it
// from a top `base` (40 in the question cell, 45 in the answer cell). Free
// functions over the cells' views; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class KXImageView;
class KXRemixView;
class KXRemixViewDelegate;
class UIView;
class UserTalking;

namespace TeacherCellLayout {

// The gap between the text and the picture under it.
inline constexpr CGFloat kGap = 5;

// The text view at (15, base, screen width - 30, 14): unlimited lines,
// system font 13, colour vipQaTextColor, auto-resizing, `delegate`'s.
std::shared_ptr<KXRemixView> makeTextView(CGFloat base, const std::shared_ptr<KXRemixViewDelegate>& delegate);
// The height `text` takes in that view; 0 for no text.
CGFloat textHeight(const std::optional<std::string>& text, CGFloat base);
bool hasText(const UserTalking& talking);
bool hasPicture(const UserTalking& talking);
// Shows the text (hidden without one) and the picture container (at
// `base`, or under the text; hidden without a picture), loading the
// picture's short variant. Returns whether the picture shows.
bool placeTextAndPicture(const UserTalking& talking, CGFloat base, KXRemixView& textView, UIView& pictureContainer,
                         KXImageView& picture);

}  // namespace TeacherCellLayout
}  // namespace kelvo
