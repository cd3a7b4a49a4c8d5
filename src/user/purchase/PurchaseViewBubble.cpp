/*
 * Builds and runs the bubble item's purchase panel. buildBubblePanel draws it in code, and
 * registerNib registers it as the bubble interface file. setPurchaseView starts two loads: the
 * store's item list, which gives the cached good with its name and price, and the inventory item
 * detail, which gives canBuy, the reason and the goods id. The buy button turns on only once both
 * have arrived and the user can pay. A purchase copies the cached good with the detail's goods id,
 * and its result shows a dialog whose tag decides how the panel updates when the dialog answers.
 */
#include "user/purchase/PurchaseViewBubble.h"

#include <cstdio>

#include "foundation/service/ServiceResultObject.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXStoreDialog.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"
#include "user/model/PurchaseNotifications.h"
#include "user/model/ShopItem.h"
#include "user/service/InventoryService.h"

namespace kelvo {
namespace {

constexpr CGFloat kBubblePanelWidth = 280;
constexpr CGFloat kBubblePanelHeight = 290;

// Ignores its argument and returns the panel as the file's only object, so loadPanel's first
// object is this panel.
NibObjects buildBubblePanel(const std::shared_ptr<KVCObject>&) {
  auto panel = PurchaseViewBubble::create(CGRectZero);
  auto content = PurchaseView::addPanelContent(panel, kBubblePanelWidth, kBubblePanelHeight);
  panel->viewPanel = content;
  panel->imageViewDisplay = KXImageView::create(CGRectMake(60, 30, 160, 120));
  content->addSubview(panel->imageViewDisplay);
  const UIColor dark = UIColor::colorWithRed(0.2, 0.2, 0.2, 1);
  panel->labelItemName = PurchaseView::panelLabel(CGRectMake(20, 160, kBubblePanelWidth - 40, 22), 16, dark);
  panel->labelItemName->setTextAlignment(NSTextAlignment::Center);
  content->addSubview(panel->labelItemName);
  auto unit = PurchaseView::panelLabel(CGRectMake(80, 190, 56, 18), 13, UIColor::grayColor());
  unit->setText("Pibbet:");
  content->addSubview(unit);
  panel->labelItemPrice =
      PurchaseView::panelLabel(CGRectMake(136, 190, 80, 18), 14, UIColor::colorWithRed(211 / 255.0, 84 / 255.0, 0, 1));
  content->addSubview(panel->labelItemPrice);
  // Off until the good and its goods id are known.
  auto buy = PurchaseView::panelButton(CGRectMake(20, 226, kBubblePanelWidth - 40, 40), "立即兑换");
  buy->setEnabled(false);
  addScreenAction(*buy, panel, &PurchaseViewBubble::onButtonPurchase, UIControlEventTouchUpInside);
  content->addSubview(buy);
  panel->buttonPurchase = buy;
  return {panel};
}

}  // namespace

void PurchaseViewBubble::registerNib() {
  UINib::registerBuilder(kBubbleNib, buildBubblePanel);
  nameScreenActions("PurchaseViewBubble", screenAction("onButtonPurchase:", &PurchaseViewBubble::onButtonPurchase));
}

// Releases here too, for a panel destroyed without ever being removed from a superview.
PurchaseViewBubble::~PurchaseViewBubble() { tearDown(); }

void PurchaseViewBubble::setPurchaseView() {
  if (imageViewDisplay) {
    char name[64];
    // The picture name joins type and id: type 4, id 12 gives detail_4_12. The 64 bytes hold both
    // numbers at any 64-bit value.
    std::snprintf(name, sizeof name, "detail_%lld_%lld", static_cast<long long>(itemTypeId()),
                  static_cast<long long>(itemId()));
    imageViewDisplay->setItemImageWithImageName(name, nullptr, kPictureFolder);
  }
  auto self = std::static_pointer_cast<PurchaseViewBubble>(shared_from_this());
  auto store = StoreDataManager::getInstance();
  // Both delegate slots are taken before the requests start, since the replies come back through
  // them.
  store->setDataSourceDelegate(self);
  auto service = InventoryService::getInstance();
  service->setGetItemDetialDelegate(self);
  // Marks the detail request as this panel's, for tearDown to cancel.
  loadingDetail_ = true;
  service->startGetItemDetail(itemTypeId(), itemId());
  store->tryGetDataSource();
}

void PurchaseViewBubble::didGetItemsSuccess() {
  // The good is looked up by type and id in the store's loaded list; a missing one leaves shopItem
  // null, so the button stays off.
  shopItem = StoreDataManager::getInstance()->getShopItemWithType(itemTypeId(), itemId());
  updateBubbleView();
}

void PurchaseViewBubble::didGetItemsFail(const std::shared_ptr<ServiceResultObject>& result) {
  showLoadingFail(result->detail.value_or(""));
}

void PurchaseViewBubble::updateBubbleView() {
  if (!shopItem) return;
  if (labelItemName) labelItemName->setText(shopItem->itemName);
  if (labelItemPrice) labelItemPrice->setText(std::to_string(shopItem->pibbetPrice));
  updatePurchaseState();
}

void PurchaseViewBubble::didGetMyItemDetailSuccess(const std::shared_ptr<ShopItem>& item, bool buyable,
                                                   const std::optional<std::string>& why, std::int64_t) {
  loadingDetail_ = false;
  // The slot is given back once answered, so this panel no longer holds it.
  InventoryService::getInstance()->clearGetItemDetialDelegateIfHeldBy(this);
  canBuy = buyable;
  reason = why;
  detailGoodId_ = item ? item->goodId : 0;
  // A reply that names no good leaves nothing to buy.
  if (detailGoodId_ <= 0) {
    loadFailed_ = true;
    if (buttonPurchase) {
      buttonPurchase->setTitle("加载失败", UIControlStateDisabled);
      buttonPurchase->setEnabled(false);
    }
    return;
  }
  detailLoaded_ = true;
  updatePurchaseState();
}

void PurchaseViewBubble::didGetMyItemDetailFail(const std::shared_ptr<ServiceResultObject>& result, std::int64_t,
                                                std::int64_t) {
  loadingDetail_ = false;
  InventoryService::getInstance()->clearGetItemDetialDelegateIfHeldBy(this);
  showLoadingFail(result->detail.value_or(""));
}

void PurchaseViewBubble::updatePurchaseState() {
  // After a failed load the button keeps its failure title and stays off.
  if (!buttonPurchase || loadFailed_) return;
  // Without the good or its goods id a purchase would name nothing.
  if (!shopItem || !detailLoaded_) {
    buttonPurchase->setEnabled(false);
    return;
  }
  // The server's verdict is checked before money. With canBuy true, a price of 50 and 30 Pibbet,
  // the button reads Pibbet不足; with nobody logged in, it is enabled.
  if (!canBuy) {
    buttonPurchase->setTitle(reason.value_or(""), UIControlStateDisabled);
    buttonPurchase->setEnabled(false);
    return;
  }
  const auto pibbet = loggedInPibbet();
  if (pibbet && *pibbet < shopItem->pibbetPrice) {
    buttonPurchase->setTitle("Pibbet不足", UIControlStateDisabled);
    buttonPurchase->setEnabled(false);
  } else {
    buttonPurchase->setEnabled(true);
  }
}

void PurchaseViewBubble::showLoadingFail(const std::string& detail) {
  loadFailed_ = true;
  PurchaseView::showLoadingFail(buttonPurchase, detail);
}

void PurchaseViewBubble::onButtonPurchase(UIControl&) {
  // Ignored until both loads have arrived.
  if (!shopItem || !detailLoaded_) return;
  if (buttonPurchase) {
    buttonPurchase->setTitle("兑换中...", UIControlStateDisabled);
    buttonPurchase->setEnabled(false);
  }
  // The panel, close button included, stays locked during the purchase; answering the result
  // dialog unlocks it.
  if (viewPanel) viewPanel->setUserInteractionEnabled(false);
  // The cached good carries no goods id; the purchase names the detail's.
  auto good = std::make_shared<ShopItem>(*shopItem);
  good->goodId = detailGoodId_;
  auto service = InventoryService::getInstance();
  // The buy slot is taken just before the request, and buying_ marks it for tearDown to cancel.
  service->setBuyItemDelegate(std::static_pointer_cast<PurchaseViewBubble>(shared_from_this()));
  buying_ = true;
  service->startBuyItem(good, 1);
}

void PurchaseViewBubble::didBuyItemSuccess(const std::shared_ptr<ShopItem>& item) {
  buying_ = false;
  InventoryService::getInstance()->clearBuyItemDelegateIfHeldBy(this);
  // The reply's item, or else the cached good, names the dialog and the notification; the count of
  // 1 matches the purchase.
  const auto& bought = item ? item : shopItem;
  auto dialog = KXStoreDialog::initWithTitle(bought->itemName + "兑换成功", "请到\"我的物品\"中查看和使用道具。",
                                             std::static_pointer_cast<PurchaseViewBubble>(shared_from_this()), "确定",
                                             "");
  dialog->setTag(kSuccessDialogTag);
  dialog->show();
  postPibbetPurchaseSuccess(bought->itemTypeId, bought->itemId, 1, bought->pibbetPrice);
}

void PurchaseViewBubble::didBuyItemFail(const std::shared_ptr<ServiceResultObject>& result,
                                        const std::shared_ptr<ShopItem>&) {
  buying_ = false;
  InventoryService::getInstance()->clearBuyItemDelegateIfHeldBy(this);
  auto dialog = KXStoreDialog::initWithTitle("兑换失败", result->detail.value_or(""),
                                             std::static_pointer_cast<PurchaseViewBubble>(shared_from_this()), "确定",
                                             "");
  dialog->setTag(kFailureDialogTag);
  dialog->show();
}

void PurchaseViewBubble::storeDialog(const std::shared_ptr<KXStoreDialog>& dialog, std::int64_t) {
  if (!dialog) return;
  // The tag picks the update: failure re-checks the button and success marks the item owned; any
  // other tag does nothing.
  if (dialog->tag() == kFailureDialogTag) updateByPurchaseFail();
  if (dialog->tag() == kSuccessDialogTag) updateByPurchaseSuccess();
}

void PurchaseViewBubble::updateByPurchaseFail() {
  // Out of its "exchanging" state first, so that the check below decides.
  if (buttonPurchase) buttonPurchase->setEnabled(true);
  updatePurchaseState();
  if (viewPanel) viewPanel->setUserInteractionEnabled(true);
}

// On success the button stays off with the owned title, and the panel is unlocked so that close
// works again.
void PurchaseViewBubble::updateByPurchaseSuccess() {
  if (buttonPurchase) {
    buttonPurchase->setTitle("已拥有此物品", UIControlStateDisabled);
    buttonPurchase->setEnabled(false);
  }
  if (viewPanel) viewPanel->setUserInteractionEnabled(true);
}

void PurchaseViewBubble::tearDown() {
  // Each slot is cleared only if this panel holds it, so a newer panel's slots are kept.
  StoreDataManager::getInstance()->clearDataSourceDelegateIfHeldBy(this);
  releaseItemSlots(this, this, loadingDetail_, buying_);
}

}  // namespace kelvo
