// The row of an owned super card: icon, name, the number owned and a short
// hint of what the card is for. Made from the interface file
// "SuperCardItemTableCell"; held by its table; main thread.
#pragma once

#include <memory>
#include <string>

#include "user/items/BaseItemTableCell.h"

namespace kelvo {

class SuperCardItemTableCell : public BaseItemTableCell {
 public:
  static constexpr const char* kReuseIdentifier = "superCardItemTableCell";

  using BaseItemTableCell::BaseItemTableCell;
  static void registerNib();

  void setCellWithItem(const std::shared_ptr<BaseItem>& item) override;
  // Ids 1, 2 and 5 share a hint, 3 has its own; others show their detail.
  void initLabelItemDetail(const BaseItem& item);

  // Outlets.
  std::shared_ptr<UILabel> labelItemNum;
  std::shared_ptr<UILabel> labelItemDetail;
};

}  // namespace kelvo
