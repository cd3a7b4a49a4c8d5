/*
 * Builds and runs the super-card purchase panel. registerNib installs a layout built in code under
 * the panel's interface name. setPurchaseView fills the fixed text and picture, then asks
 * InventoryService for the item detail. The detail reply stores the shop item, enables the buy
 * button, shows name and price, and checks the balance. A tap on buy sends that shop item and
 * count_ to InventoryService; success posts the purchase notice and removes the panel, and failure
 * reopens it. loadingDetail_ and buying_ mark requests in flight, and both are handed to
 * releaseItemSlots on tearDown.
 */
#include "user/purchase/PurchaseViewSuperCard.h"

#include <cstdio>
#include <string>

#include "account/model/User.h"
#include "account/model/UserMoney.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "user/model/Item.h"
#include "user/model/PurchaseNotifications.h"
#include "user/model/ShopItem.h"
#include "user/purchase/PurchaseCardPanel.h"
#include "user/purchase/PurchaseViewSuperCardDelegate.h"
#include "user/service/InventoryService.h"

namespace kelvo {
namespace {

constexpr CGFloat kCardPanelWidth = 280;
constexpr CGFloat kCardPanelHeight = 320;

NibObjects buildSuperCardPanel(const std::shared_ptr<KVCObject>&) {
  auto panel = PurchaseViewSuperCard::create(CGRectMake(0, 0, kCardPanelWidth, kCardPanelHeight));
  auto content = PurchaseCardPanel::addHead(panel, kCardPanelWidth, kCardPanelHeight, "Pibbet", 100);
  // Square until an item is set on it (setPurchaseView rounds it).
  content->layer()->setCornerRadius(0);
  panel->viewContent = content;
  PurchaseCardPanel::addBuyButton(panel, *content, 225);
  panel->buttonPurchase->setTitle("立即兑换", UIControlStateNormal);
  // Disabled so nothing can be bought before the detail reply has supplied shopItem;
  // didGetMyItemDetailSuccess enables it.
  panel->buttonPurchase->setEnabled(false);

  auto notice = UIButton::create(CGRectMake(20, 275, kCardPanelWidth - 40, 30));
  notice->setTitle("兑换须知", UIControlStateNormal);
  notice->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
  addScreenAction(*notice, panel, &PurchaseViewSuperCard::onButtonShowGetItemWaring, UIControlEventTouchUpInside);
  content->addSubview(notice);
  return {panel};
}

// Ids 3, 4 and 5 have a fixed description. Any other id gives null, and setPurchaseView then
// leaves the label's text as it was.
const char* detailTextOfCard(std::int64_t itemId) {
  switch (itemId) {
    case 5:
      return "使用1张黄金提问卡，可以向教师提问一次，得到教师专业详尽的解答。";
    case 4:
      return "使用了大神采纳卡，24小时之内，Kelvito会在你的所有回答加上“求采纳”的图标，帮你向提问者求采纳哦。";
    case 3:
      return "使用申优卡,可为自己的回答申请“优质解答”， 老师审查通过的可能性更高哦.";
    default:
      return nullptr;
  }
}

}  // namespace

void PurchaseViewSuperCard::registerNib() {
  UINib::registerBuilder(kSuperCardNib, buildSuperCardPanel);
  nameScreenActions("PurchaseViewSuperCard",
                    screenAction("onButtonShowGetItemWaring:", &PurchaseViewSuperCard::onButtonShowGetItemWaring),
                    screenAction("onButtonPurchase:", &PurchaseViewSuperCard::onButtonPurchase));
}

// A slot held by a panel being destroyed already reads as empty; only a
// request still running needs stopping.
PurchaseViewSuperCard::~PurchaseViewSuperCard() {
  if (loadingDetail_ || buying_) tearDown();
}

// A null item leaves the panel untouched and starts no load.
void PurchaseViewSuperCard::setPurchaseViewWithItem(const std::shared_ptr<Item>& item, std::int64_t itemTypeId) {
  if (!item) return;
  if (labelName) labelName->setText(item->itemName);
  setItemId(item->itemId);
  setItemTypeId(itemTypeId);
  setPurchaseView();
}

void PurchaseViewSuperCard::setPurchaseView() {
  // Resets the quantity on every load, so the price check and the purchase always use one card.
  count_ = 1;
  if (const char* text = detailTextOfCard(itemId()); text && labelDetail) labelDetail->setText(text);
  if (imageViewDisplay) {
    char name[64];
    // For type 3 and item 5 the name becomes "detail_3_5", which is looked up in kPictureFolder.
    std::snprintf(name, sizeof name, "detail_%lld_%lld", static_cast<long long>(itemTypeId()),
                  static_cast<long long>(itemId()));
    imageViewDisplay->setItemImageWithImageName(name, nullptr, kPictureFolder);
  }
  // Fixes the wrap width to the label's current laid-out width so multi-line text breaks inside
  // it.
  if (labelDetail) labelDetail->setPreferredMaxLayoutWidth(labelDetail->frame().size.width);
  if (labelPrice) labelPrice->setPreferredMaxLayoutWidth(labelPrice->frame().size.width);
  if (viewContent) viewContent->layer()->setCornerRadius(5);
  auto service = InventoryService::getInstance();
  // The panel registers itself as the service's detail delegate. loadingDetail_ is raised before
  // the request starts, so a teardown at any point after this still knows a load is running.
  service->setGetItemDetialDelegate(std::dynamic_pointer_cast<GetMyItemDetailDelegate>(shared_from_this()));
  loadingDetail_ = true;
  service->startGetItemDetail(itemTypeId(), itemId());
}

void PurchaseViewSuperCard::didGetMyItemDetailSuccess(const std::shared_ptr<ShopItem>& item, bool buyable,
                                                      const std::optional<std::string>& why, std::int64_t) {
  loadingDetail_ = false;
  shopItem = item;
  canBuy = buyable;
  reason = why;
  // Enabled first; checkPibbetEnough may then disable it when the balance is short. With nobody
  // logged in the check returns early and the button stays enabled.
  if (buttonPurchase) buttonPurchase->setEnabled(true);
  if (item && labelName) labelName->setText(item->itemName);
  if (item && labelPrice) labelPrice->setText(std::to_string(item->pibbetPrice));
  checkPibbetEnough();
  // The delegate is copied into a local before the call, so the callback can reset the member
  // without destroying the object it is running on.
  if (auto told = delegate) told->didPurchaseSuperCardLoadSuccess();
}

void PurchaseViewSuperCard::didGetMyItemDetailFail(const std::shared_ptr<ServiceResultObject>& result, std::int64_t,
                                                   std::int64_t) {
  loadingDetail_ = false;
  // The alert uses the service's detail text, or an empty title when there is none. Only the
  // disabled-state title of the button changes.
  KXAlertView::initWithTitle(result->detail.value_or(""), "", "确定")->show();
  if (buttonPurchase) buttonPurchase->setTitle("加载失败", UIControlStateDisabled);
  if (auto told = delegate) told->didPurchaseSuperCardLoadFail();
}

void PurchaseViewSuperCard::checkPibbetEnough() {
  const auto& user = UserCenter::myUserCenter()->myUser();
  if (!user || !buttonPurchase) return;
  // A missing money record or shop item counts as zero. A balance of 50 against 1 × 60 disables
  // the button. With no shop item the price is 0, so any balance passes.
  const std::int64_t balance = user->money ? user->money->pibbetNum : 0;
  const std::int64_t price = shopItem ? shopItem->pibbetPrice : 0;
  if (balance >= count_ * price) {
    buttonPurchase->setEnabled(true);
  } else {
    buttonPurchase->setTitle("Pibbet不足", UIControlStateDisabled);
    buttonPurchase->setEnabled(false);
  }
}

void PurchaseViewSuperCard::onButtonPurchase(UIControl&) {
  if (buttonPurchase) {
    // The button is disabled and the whole panel stops taking touches until one of the buy
    // callbacks answers.
    buttonPurchase->setTitle("兑换中...", UIControlStateDisabled);
    buttonPurchase->setEnabled(false);
  }
  setUserInteractionEnabled(false);
  auto service = InventoryService::getInstance();
  service->setBuyItemDelegate(std::dynamic_pointer_cast<BuyItemDelegate>(shared_from_this()));
  buying_ = true;
  service->startBuyItem(shopItem, count_);
}

void PurchaseViewSuperCard::didBuyItemSuccess(const std::shared_ptr<ShopItem>& item) {
  buying_ = false;
  auto self = shared_from_this();  // removal below may drop the last hold on the panel
  // Falls back to the panel's own type and id when the reply carries no item, and then reports a
  // price of 0.
  postPibbetPurchaseSuccess(item ? item->itemTypeId : itemTypeId(), item ? item->itemId : itemId(), count_,
                            item ? item->pibbetPrice : 0);
  removeFromSuperview();
  KXToast::makeToast("兑换成功", 0);
}

void PurchaseViewSuperCard::didBuyItemFail(const std::shared_ptr<ServiceResultObject>& result,
                                           const std::shared_ptr<ShopItem>&) {
  buying_ = false;
  // The toast shows the service's detail text, empty when there is none.
  KXToast::makeToast(result->detail.value_or(""), 0);
  // The button leaves its "exchanging" state before the check, so that the
  // user can try again even when nobody's balance can be checked.
  if (buttonPurchase) buttonPurchase->setEnabled(true);
  checkPibbetEnough();
  setUserInteractionEnabled(true);
}

void PurchaseViewSuperCard::onButtonShowGetItemWaring(UIControl&) {
  // Without a navigation controller given by the panel's creator, the notice page is not opened.
  auto nav = navigationCanTouch();
  if (!nav) return;
  // The URL is the configured site URL, a slash, then kNoticePage. A browser screen that cannot be
  // created is not pushed.
  auto browser = ScreenTable::create("WapBrowserViewController", "initWithTargetURL:",
                                     {ServerConfig::shared()->siteURL() + "/" + kNoticePage});
  if (browser) nav->pushViewController(browser, true);
}

void PurchaseViewSuperCard::tearDown() {
  releaseItemSlots(this, this, loadingDetail_, buying_);
}

}  // namespace kelvo
