/*
 * Small helpers shared by the leaderboard views for the place plate behind a place number and for
 * the movement arrow.
 */
#include "daily/view/RankViewParts.h"

#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

namespace kelvo::RankViewParts {

std::shared_ptr<UIImage> placeIndicatorImage() {
  auto image = UIImage::imageNamed("image_rank_arrow");
  // The right cap of 30 and the other caps of 10 stay unstretched, and only the middle grows with
  // the plate. A missing picture gives null.
  return image ? image->resizableImageWithCapInsets(UIEdgeInsetsMake(10, 10, 10, 30), UIImageResizingMode::Stretch)
               : nullptr;
}

CGFloat indicatorWidth(const UILabel& placeLabel) {
  const CGSize size =
      sizeWithFont(placeLabel.text(), placeLabel.font(), placeLabel.frame().size, NSLineBreakMode::ByCharWrapping);
  // A place text 24 points wide gives a 44-point plate.
  return size.width + 20;
}

void showChangeArrow(UIImageView& arrow, std::int32_t changeType) {
  if (changeType == kChangeUp || changeType == kChangeDown) {
    arrow.setImage(UIImage::imageNamed(changeType == kChangeUp ? "image_rank_up" : "image_rank_down"));
    arrow.setHidden(false);
  } else {
    arrow.setHidden(true);
  }
}

}  // namespace kelvo::RankViewParts
