// The row of an owned item on the my-items lists: icon and name. Super
// cards and bubbles use their own cells (interface files
// "SuperCardItemTableCell", "BubbleItemTableCell"), which build on this
// one. Held by its table; main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class BaseItem;
class KXImageView;
class UILabel;

class BaseItemTableCell : public UITableViewCell {
 public:
  static constexpr CGFloat kCellHeight = 93;
  static constexpr const char* kSuperCardCellNib = "SuperCardItemTableCell";
  static constexpr const char* kBubbleCellNib = "BubbleItemTableCell";
  static constexpr const char* kIconFolder = "MyItem/Icon";
  static constexpr const char* kEntityIconPlaceholder = "image_myitem_icon_item_default";

  using UITableViewCell::UITableViewCell;

  static CGFloat getCellHeight() { return kCellHeight; }
  // The first object of the cell file of a type (3 super card, 4 bubble);
  // null for other types or when the file is not there.
  static std::shared_ptr<BaseItemTableCell> itemCellWithItemType(std::int64_t itemTypeId);
  // Lays out a cell of the base look (icon and name); the cell files use it.
  static void buildBaseLook(BaseItemTableCell& cell);

  // Keeps the item and shows its name and icon: a virtual item's picture
  // "icon_<type>_<id>" from the item pictures, a physical or charge item's
  // network picture with the default icon until it arrives. The background
  // is clear and a tap does not highlight the row.
  virtual void setCellWithItem(const std::shared_ptr<BaseItem>& item);

  // Outlets.
  std::shared_ptr<KXImageView> imageViewItemIcon;
  std::shared_ptr<UILabel> labelItemName;
  std::shared_ptr<BaseItem> baseItem;
};

}  // namespace kelvo
