/*
 * Sets the two background pictures once the interface file has connected the outlet, and keeps the
 * background's highlight in step with the row. Each state override lets the base class update
 * first, then combines the new state with the other one, so the normal picture returns only when
 * both are off.
 */
#include "kit/control/KXCommonCell.h"

#include <utility>

#include "foundation/util/KXImageCompressor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"

namespace kelvo {

KXCommonCell::KXCommonCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : KXTableViewCell(style, std::move(reuseIdentifier)) {}

KXCommonCell::~KXCommonCell() = default;

void KXCommonCell::awakeFromNib() {
  KXTableViewCell::awakeFromNib();
  if (!imageViewBackground) return;
  // Insets run top, left, bottom, right: 30 points at top and bottom and 100 at each side stay
  // unstretched while the middle grows with the row.
  const UIEdgeInsets caps = UIEdgeInsetsMake(30, 100, 30, 100);
  imageViewBackground->setImage(
      KXImageCompressor::resizableImage(UIImage::imageNamed("image_common_cell_background.png"), caps));
  imageViewBackground->setHighlightedImage(
      KXImageCompressor::resizableImage(UIImage::imageNamed("image_common_cell_background_down.png"), caps));
}

void KXCommonCell::setSelected(bool selected, bool animated) {
  KXTableViewCell::setSelected(selected, animated);
  if (imageViewBackground) imageViewBackground->setHighlighted(selected || isHighlighted());
}

void KXCommonCell::setHighlighted(bool highlighted, bool animated) {
  KXTableViewCell::setHighlighted(highlighted, animated);
  if (imageViewBackground) imageViewBackground->setHighlighted(highlighted || isSelected());
}

}  // namespace kelvo
