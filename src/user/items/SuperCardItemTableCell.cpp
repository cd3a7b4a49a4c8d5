/*
 * Builds and fills the table row for an owned super card. The registered builder lays the base
 * look plus two labels, the count and the hint, into a fixed 320-point-wide frame. setCellWithItem
 * lets the base fill its own parts first, then writes the count and picks the hint from the item's
 * id.
 */
#include "user/items/SuperCardItemTableCell.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "user/model/PropertyItem.h"

namespace kelvo {
namespace {

// The owner argument is ignored; every call builds a fresh cell whose two labels sit at x 95,
// under the base look, at y 42 and 62.
NibObjects buildSuperCardCell(const std::shared_ptr<KVCObject>&) {
  auto cell = UIView::make<SuperCardItemTableCell>(CGRectMake(0, 0, 320, BaseItemTableCell::kCellHeight),
                                                   UITableViewCellStyle::Default,
                                                   SuperCardItemTableCell::kReuseIdentifier);
  BaseItemTableCell::buildBaseLook(*cell);
  cell->labelItemNum = UILabel::create(CGRectMake(95, 42, 200, 18));
  cell->labelItemNum->setFont(UIFont::systemFontOfSize(13));
  cell->labelItemNum->setTextColor(UIColor::colorWithRed(211 / 255.0, 84 / 255.0, 0, 1));
  cell->contentView()->addSubview(cell->labelItemNum);
  cell->labelItemDetail = UILabel::create(CGRectMake(95, 62, 210, 18));
  cell->labelItemDetail->setFont(UIFont::systemFontOfSize(13));
  cell->labelItemDetail->setTextColor(UIColor::grayColor());
  cell->contentView()->addSubview(cell->labelItemDetail);
  return {cell};
}

}  // namespace

// The builder runs under the kSuperCardCellNib name.
void SuperCardItemTableCell::registerNib() { UINib::registerBuilder(kSuperCardCellNib, buildSuperCardCell); }

void SuperCardItemTableCell::setCellWithItem(const std::shared_ptr<BaseItem>& item) {
  BaseItemTableCell::setCellWithItem(item);
  // A null item leaves the count and hint as they were, after the base has handled it.
  if (!item) return;
  if (labelItemNum) labelItemNum->setText("数量 ：" + std::to_string(item->itemCount));
  initLabelItemDetail(*item);
}

void SuperCardItemTableCell::initLabelItemDetail(const BaseItem& item) {
  if (!labelItemDetail) return;
  // Any item that is not a PropertyItem takes id 0 and so falls through to its own itemDetail.
  const auto* property = dynamic_cast<const PropertyItem*>(&item);
  const std::int64_t id = property ? property->itemId : 0;
  if (id == 1 || id == 2 || id == 5) {
    labelItemDetail->setText("可以向高级教师提问一次");
  } else if (id == 3) {
    labelItemDetail->setText("请在自己的回答下使用卡片");
  } else {
    labelItemDetail->setText(item.itemDetail);
  }
}

}  // namespace kelvo
