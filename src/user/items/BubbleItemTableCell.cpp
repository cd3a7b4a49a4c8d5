/*
 * Fills a bubble row with a use button. A tap posts a before-change notification, asks
 * MyItemService to set the bubble, and on the reply updates the signed-in user's bubbleId, shows a
 * toast and posts an after-change notification. Every bubble cell observes both notifications:
 * each one blocks touches during a change, then re-checks its button against the user's bubbleId.
 * Cells come from buildBubbleCell, registered under the bubble file name.
 */
#include "user/items/BubbleItemTableCell.h"

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/style/ColorStyle.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"
#include "user/items/MyItemNotifications.h"
#include "user/model/PropertyItem.h"
#include "user/service/MyItemService.h"

namespace kelvo {
namespace {

constexpr const char* kUseBubbleEvent = "2705";

// Laid out for a 320-wide cell: the button spans x 230 to 305, 15 short of the right edge.
NibObjects buildBubbleCell(const std::shared_ptr<KVCObject>&) {
  auto cell = UIView::make<BubbleItemTableCell>(CGRectMake(0, 0, 320, BaseItemTableCell::kCellHeight),
                                                UITableViewCellStyle::Default, BubbleItemTableCell::kReuseIdentifier);
  BaseItemTableCell::buildBaseLook(*cell);
  auto use = UIButton::create(CGRectMake(320 - 90, 50, 75, 30));
  use->setTitle("使用", UIControlStateNormal);
  // updateButtonUseBubble disables the button of the bubble in use, which is when "使用中" shows.
  use->setTitle("使用中", UIControlStateDisabled);
  use->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  use->setTitleColor(UIColor::whiteColor(), UIControlStateDisabled);
  use->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  addScreenAction(*use, cell, &BubbleItemTableCell::onClickUseBubble, UIControlEventTouchUpInside);
  cell->contentView()->addSubview(use);
  cell->buttonUseBubble = use;
  return {cell};
}

}  // namespace

// Must run before itemCellWithItemType(4), which returns null while this builder is unregistered.
void BubbleItemTableCell::registerNib() {
  UINib::registerBuilder(kBubbleCellNib, buildBubbleCell);
  nameScreenActions("BubbleItemTableCell", screenAction("onClickUseBubble:", &BubbleItemTableCell::onClickUseBubble));
}

// Removes both observers registered under this pointer and stops any set-bubble request started
// with this cell.
BubbleItemTableCell::~BubbleItemTableCell() {
  NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this));
  MyItemService::getInstance()->stopSetBubble(this);
}

void BubbleItemTableCell::setCellWithItem(const std::shared_ptr<BaseItem>& item) {
  BaseItemTableCell::setCellWithItem(item);
  updateButtonUseBubble();
  addNotificationBubbleChange();
}

void BubbleItemTableCell::addNotificationBubbleChange() {
  // Cells are reused and setCellWithItem runs on each reuse, so the flag keeps the cell subscribed
  // once; the callbacks hold the cell only weakly.
  if (observing_) return;
  observing_ = true;
  auto self = std::static_pointer_cast<BubbleItemTableCell>(shared_from_this());
  std::weak_ptr<BubbleItemTableCell> weak = self;
  auto center = NotificationCenter::defaultCenter();
  center->addObserver(this, kNotificationBeforeBubbleChange, nullptr, [weak](const Notification&) {
    if (auto cell = weak.lock()) cell->bubbleWillChange();
  });
  center->addObserver(this, kNotificationAfterBubbleChange, nullptr, [weak](const Notification&) {
    if (auto cell = weak.lock()) cell->bubbleDidChanged();
  });
}

void BubbleItemTableCell::updateButtonUseBubble() {
  auto property = std::dynamic_pointer_cast<PropertyItem>(baseItem);
  if (!buttonUseBubble || !property) return;
  // With no signed-in user, inUse is 0, so only an item whose id is 0 reads as in use.
  const auto& user = UserCenter::myUserCenter()->myUser();
  const std::int64_t inUse = user ? user->bubbleId : 0;
  const bool usable = property->itemId != inUse;
  buttonUseBubble->setEnabled(usable);
  // The bubble in use reads as such: grey instead of green.
  buttonUseBubble->setBackgroundColor(usable ? ColorStyle::readableGreenColor() : ColorStyle::readableGrayColor());
}

void BubbleItemTableCell::onClickUseBubble(UIControl&) {
  KXUMSAgent::getInstance()->logEvent(kUseBubbleEvent, kUseBubbleEvent);
  selectThisBubble();
}

void BubbleItemTableCell::selectThisBubble() {
  auto bubble = std::dynamic_pointer_cast<PropertyItem>(baseItem);
  if (!bubble) return;
  // Posted before the request so every observing cell, this one included, stops taking touches
  // until the after-change notification.
  NotificationCenter::defaultCenter()->post(kNotificationBeforeBubbleChange);
  auto self = std::static_pointer_cast<BubbleItemTableCell>(shared_from_this());
  MyItemService::getInstance()->startSetBubble(
      self, bubble, [bubble](const std::shared_ptr<ServiceResultObject>& result) {
        if (result && result->success()) {
          // bubbleId is set before the after-change notification, so each cell's refresh sees the
          // new bubble as the one in use.
          if (const auto& user = UserCenter::myUserCenter()->myUser()) user->bubbleId = bubble->itemId;
          KXToast::makeToastAtCenter("设置气泡成功", 0);
        } else {
          KXToast::makeToastAtCenter(
              result ? result->detail.value_or(ServiceResultObject::kNetworkFailureDetail)
                     : ServiceResultObject::kNetworkFailureDetail,
              0);
        }
        // Posted on success and failure alike, so the cells always take touches again.
        NotificationCenter::defaultCenter()->post(kNotificationAfterBubbleChange);
      });
}

void BubbleItemTableCell::bubbleWillChange() { setUserInteractionEnabled(false); }

void BubbleItemTableCell::bubbleDidChanged() {
  updateButtonUseBubble();
  setUserInteractionEnabled(true);
}

}  // namespace kelvo
