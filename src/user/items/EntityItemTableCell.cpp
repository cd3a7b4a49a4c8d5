/*
 * Builds the entity row in code on top of the base cell look, and binds an EntityItem into it.
 * setCellWithItem runs the base binding first. For an EntityItem it then fills the date, the state
 * tag and the share button's visibility; any other item leaves these outlets as they were. The
 * share button posts a notification carrying the cell's baseItem, so the screen handles sharing,
 * not the cell.
 */
#include "user/items/EntityItemTableCell.h"

#include <string>

#include "platform/foundation/DateFormatter.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"
#include "user/items/MyItemNotifications.h"
#include "user/model/EntityItem.h"

namespace kelvo {
namespace {

NibObjects buildEntityCell(const std::shared_ptr<KVCObject>&) {
  // Built 320 wide at the base cell height; the other frames come from that width, so both labels
  // are 320 - 170 = 150 wide and the button starts at x = 250.
  auto cell = UIView::make<EntityItemTableCell>(CGRectMake(0, 0, 320, BaseItemTableCell::kCellHeight),
                                        UITableViewCellStyle::Default, EntityItemTableCell::kReuseIdentifier);
  // The base look is added first, so the parts below sit on top of it in the content view.
  BaseItemTableCell::buildBaseLook(*cell);
  const CGFloat width = cell->frame().size.width;
  auto date = UILabel::create(CGRectMake(95, 44, width - 170, 16));
  date->setFont(UIFont::systemFontOfSize(12));
  date->setTextColor(UIColor::grayColor());
  cell->contentView()->addSubview(date);
  cell->labelDate = date;
  // The state colours are light: they sit on a dark tag to stay readable.
  auto state = UILabel::create(CGRectMake(95, 64, width - 170, 18));
  state->setFont(UIFont::systemFontOfSize(12));
  state->setTextAlignment(NSTextAlignment::Center);
  state->setBackgroundColor(UIColor::colorWithWhite(0.22, 1));
  state->layer()->setCornerRadius(3);
  cell->contentView()->addSubview(state);
  cell->labelState = state;
  auto share = UIButton::create(CGRectMake(width - 70, 30, 55, 30));
  share->setTitle("晒一晒", UIControlStateNormal);
  share->setTitleColor(UIColor::colorWithRed(214 / 255.0, 82 / 255.0, 30 / 255.0, 1), UIControlStateNormal);
  addScreenAction(*share, cell, &EntityItemTableCell::onButtonShare, UIControlEventTouchUpInside);
  cell->contentView()->addSubview(share);
  cell->buttonShare = share;
  return {cell};
}

// One formatter serves every row. It is made on first use, and the language makes that
// initialisation thread-safe.
const DateFormatter& applicationDateFormatter() {
  static const DateFormatter formatter("yyyy-MM-dd");
  return formatter;
}

}  // namespace

void EntityItemTableCell::registerNib() {
  UINib::registerBuilder(kNibName, buildEntityCell);
  nameScreenActions("EntityItemTableCell", screenAction("onButtonShare:", &EntityItemTableCell::onButtonShare));
}

std::shared_ptr<EntityItemTableCell> EntityItemTableCell::cellFromNib() {
  const auto objects = loadNibNamed(kNibName, nullptr);
  // Null when the file gives no objects or its first object is not this class; the table
  // controller then falls back to a plain cell.
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<EntityItemTableCell>(objects.front());
}

void EntityItemTableCell::setCellWithItem(const std::shared_ptr<BaseItem>& item) {
  BaseItemTableCell::setCellWithItem(item);
  auto entity = std::dynamic_pointer_cast<EntityItem>(item);
  if (!entity) return;
  if (labelDate) {
    // The prefix is kept even without a date, so the label still says what it is.
    labelDate->setText(entity->submitTime
                           ? "申请日期：" + applicationDateFormatter().stringFromDate(*entity->submitTime)
                           : std::string("申请日期："));
  }
  const auto state = entity->entityItemState();
  if (labelState) {
    // A state with no text leaves an empty tag.
    labelState->setText(EntityItem::stateText(state, entity->itemTypeId).value_or(""));
    // A state with no colour keeps the label's earlier text colour.
    if (auto color = EntityItem::stateColor(state)) labelState->setTextColor(*color);
    CGRect tag = labelState->frame();
    // The tag is as wide as its measured text plus 12 points; empty text collapses it to zero
    // width, so no dark tag shows.
    tag.size.width = labelState->text().empty() ? 0 : labelState->sizeThatFits(tag.size).width + 12;
    labelState->setFrame(tag);
  }
  // Set on every bind, so a reused cell does not keep another item's visibility.
  if (buttonShare) buttonShare->setHidden(state == 1);
}

void EntityItemTableCell::onButtonShare(UIControl&) {
  // Carries the base's baseItem, which is the item most recently bound.
  postMyItemNotification(kNotificationMyItemShowShareView, baseItem);
}

}  // namespace kelvo
