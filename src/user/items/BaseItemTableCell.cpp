/*
 * Gives item-list cells their base icon-and-name look and fills them from an item.
 * itemCellWithItemType returns a cell from a registered builder for types 3 and 4, and
 * setCellWithItem picks the icon source by the item's concrete class.
 */
#include "user/items/BaseItemTableCell.h"

#include <string>

#include "kit/image/KXImageView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "user/model/EntityItem.h"
#include "user/model/PropertyItem.h"

namespace kelvo {

std::shared_ptr<BaseItemTableCell> BaseItemTableCell::itemCellWithItemType(std::int64_t itemTypeId) {
  // Only types 3 and 4 have a cell file; any other type, or a file whose builder is not
  // registered, yields null.
  const char* nib = itemTypeId == 3 ? kSuperCardCellNib : itemTypeId == 4 ? kBubbleCellNib : nullptr;
  if (!nib || !UINib::isRegistered(nib)) return nullptr;
  const auto objects = loadNibNamed(nib, nullptr);
  // Null if the file gives no objects or its first object is not a BaseItemTableCell.
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<BaseItemTableCell>(objects.front());
}

void BaseItemTableCell::buildBaseLook(BaseItemTableCell& cell) {
  const CGFloat width = cell.frame().size.width;
  // Keeps the width but fixes the height at 93; the name label spans from x 95 to 15 short of the
  // right edge.
  cell.setFrame(CGRectMake(0, 0, width, kCellHeight));
  auto icon = KXImageView::create(CGRectMake(15, 14, 65, 65));
  cell.contentView()->addSubview(icon);
  cell.imageViewItemIcon = icon;
  auto name = UILabel::create(CGRectMake(95, 18, width - 110, 20));
  name->setFont(UIFont::systemFontOfSize(16));
  name->setTextColor(UIColor::colorWithRed(0.2, 0.2, 0.2, 1));
  cell.contentView()->addSubview(name);
  cell.labelItemName = name;
}

void BaseItemTableCell::setCellWithItem(const std::shared_ptr<BaseItem>& item) {
  baseItem = item;
  setBackgroundColor(UIColor::clearColor());
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  // A null item is stored, and the name and icon stay as they were; the outlets are checked
  // because a cell may lack them.
  if (!item) return;
  if (labelItemName) labelItemName->setText(item->itemName);
  if (!imageViewItemIcon) return;
  // A PropertyItem is checked first, e.g. type 4, id 12 → "icon_4_12"; an item of neither class
  // leaves the icon unchanged.
  if (auto property = std::dynamic_pointer_cast<PropertyItem>(item)) {
    imageViewItemIcon->setItemImageWithImageName(
        "icon_" + std::to_string(property->itemTypeId) + "_" + std::to_string(property->itemId), nullptr, kIconFolder);
  } else if (auto entity = std::dynamic_pointer_cast<EntityItem>(item)) {
    imageViewItemIcon->loadImageFromURL(entity->imgUrlSmall, UIImage::imageNamed(kEntityIconPlaceholder), false);
  }
}

}  // namespace kelvo
