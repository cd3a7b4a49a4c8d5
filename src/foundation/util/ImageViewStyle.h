// The expert ("master") badge shown beside user names: an image view showing
// the bundle image "image_master_<level>_mini" for level 1 and up and hidden
// for level 0, optionally placed after a name label or a sex icon, or beside
// a name in a 96-point wide top-three leaderboard cell. Operate on views the
// caller holds; stateless functions; main thread.
#pragma once

#include <string>

namespace kelvo {

class UIImageView;
class UILabel;
class UIView;

namespace ImageViewStyle {

// Width of a top-three leaderboard cell, and the widest a name may be there.
inline constexpr double kRankTopCellWidth = 96;
inline constexpr double kRankTopMaxNameWidth = 85;

// "image_master_<level>_mini".
std::string masterImageName(int level);

// Level 0 hides `view`; any other level shows it with the level's badge.
void setMasterImage(UIImageView& view, int level);
// Moves `view` to x = label's x + the smaller of the label's text width (in
// its font) and the label's width + 5, y and size kept; then setMasterImage.
void setMasterImageWithUserNameLabel(UIImageView& view, int level, const UILabel& label);
// Moves `view` to x = icon's x + icon's width + 5; then setMasterImage.
void setMasterImageWithUserSexIcon(UIImageView& view, int level, const UIView& icon);
// In a top-three cell: level 0 puts the label at x 0 with centred text and
// hides the badge. Otherwise the name is shortened with "..." until its text
// is narrower than 85 points, and the name with the badge (13 wide, 2 apart)
// is centred in the 96 points: left-aligned from a moved label when the pair
// is 60 points or wider, else as centred text in the label at x 0; the badge
// goes 2 points after the text and shows the level's image.
void setMasterRankTopImage(UIImageView& view, int level, UILabel& label);

}  // namespace ImageViewStyle
}  // namespace kelvo
