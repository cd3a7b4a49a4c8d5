// The row of an owned physical good or charge: icon, name, the date it was
// applied for ("申请日期：yyyy-MM-dd", device time zone), the delivery
// state in its colour, and a share button, hidden while the review is
// refused. Made from the interface file "EntityItemTableCell"; held by its
// table; main thread.
#pragma once

#include <memory>

#include "user/items/BaseItemTableCell.h"

namespace kelvo {

class UIButton;
class UIControl;

class EntityItemTableCell : public BaseItemTableCell {
 public:
  static constexpr const char* kNibName = "EntityItemTableCell";
  static constexpr const char* kReuseIdentifier = "entityItemTableCell";

  using BaseItemTableCell::BaseItemTableCell;

  static void registerNib();
  // The first object of the interface file.
  static std::shared_ptr<EntityItemTableCell> cellFromNib();

  void setCellWithItem(const std::shared_ptr<BaseItem>& item) override;
  // Posts the share notification with the row's item.
  void onButtonShare(UIControl& sender);

  // Outlets.
  std::shared_ptr<UIButton> buttonShare;
  std::shared_ptr<UILabel> labelDate;
  std::shared_ptr<UILabel> labelState;
};

}  // namespace kelvo
