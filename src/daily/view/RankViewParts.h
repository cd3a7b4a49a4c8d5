// What the leaderboard's rows and bars share: the stretchable place plate
// behind a place number, its width for a place text, and the movement
// arrow of a change kind (0 none, 1 up, 2 unchanged, 3 down). Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIImage;
class UIImageView;
class UILabel;

namespace RankViewParts {

inline constexpr std::int32_t kChangeNone = 0;
inline constexpr std::int32_t kChangeUp = 1;
inline constexpr std::int32_t kChangeSame = 2;
inline constexpr std::int32_t kChangeDown = 3;

// "image_rank_arrow", stretching between caps 10, 10, 10, 30.
std::shared_ptr<UIImage> placeIndicatorImage();
// The place text's width in the label's font within the label's size
// (character wrapping), plus 20.
CGFloat indicatorWidth(const UILabel& placeLabel);
// Shows the up or down arrow for kinds 1 and 3; hides it otherwise.
void showChangeArrow(UIImageView& arrow, std::int32_t changeType);

}  // namespace RankViewParts
}  // namespace kelvo
