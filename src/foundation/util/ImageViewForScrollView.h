// Keeps a scroll view's indicators on screen: the indicators are thin image
// views that the scroll view fades out (alpha 0) when scrolling stops; in a
// scroll view tagged kVerticalIndicatorTag (vertical) or
// kHorizontalIndicatorTag (horizontal) the fade is refused while the content
// is larger than the frame, so the list always shows that there is more.
// install() makes it the rule of every image view's alpha setter, as the
// scroll views' own indicators fade. Stateless functions over the caller's
// views; main thread.
#pragma once

#include <cstdint>

namespace kelvo {

class UIImageView;

namespace ImageViewForScrollView {

inline constexpr std::int64_t kVerticalIndicatorTag = 836913;
inline constexpr std::int64_t kHorizontalIndicatorTag = 836914;

// Whether setting `alpha` on `view` is refused: alpha 0, and either
//  - the superview is a scroll view tagged 836913, the view's autoresizing
//    mask is exactly the flexible left margin, the view is narrower than 10
//    points and taller than wide, and the scroll view's frame is less high
//    than its content; or
//  - the superview is a scroll view tagged 836914, the mask is exactly the
//    flexible top margin, the view is less than 10 points high and wider
//    than high, and the frame is narrower than the content.
bool keepsAlpha(const UIImageView& view, double alpha);
// The image views' alpha setter: nothing when keepsAlpha, else as any view.
void setAlpha(UIImageView& view, double alpha);
// Makes keepsAlpha the rule every image view's alpha setter asks first.
void install();

}  // namespace ImageViewForScrollView
}  // namespace kelvo
