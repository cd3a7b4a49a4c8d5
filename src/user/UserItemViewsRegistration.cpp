#include "user/UserItemViewsRegistration.h"

#include <memory>

#include "kit/modal/KXSuperActionSheet.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"
#include "user/items/BubbleItemTableCell.h"
#include "user/items/EntityContentViewController.h"
#include "user/items/EntityItemDetailView.h"
#include "user/items/EntityItemTableCell.h"
#include "user/items/MyItemDetailView.h"
#include "user/items/NoItemsView.h"
#include "user/items/PropertyContentViewController.h"
#include "user/items/PropertyItemDetailView.h"
#include "user/items/PropertySectionHeadView.h"
#include "user/items/SuperCardItemTableCell.h"
#include "user/purchase/PurchaseView.h"
#include "user/purchase/PurchaseViewBubble.h"
#include "user/purchase/PurchaseViewChargeCard.h"
#include "user/purchase/PurchaseViewPhoneCard.h"
#include "user/purchase/PurchaseViewQBCard.h"
#include "user/purchase/PurchaseViewQuizCard.h"
#include "user/purchase/PurchaseViewSuperCard.h"
#include "user/purchase/PurchaseViewSuperCardDelegate.h"
#include "user/store/StoreItemView.h"

namespace kelvo {
namespace {

// The panel holds its delegate strongly; this link holds the sheet weakly,
// so that a sheet that has gone is not kept alive by its panel.
class SheetLoadLink : public PurchaseViewSuperCardDelegate {
 public:
  explicit SheetLoadLink(const std::shared_ptr<KXSuperActionSheet>& sheet) : sheet_(sheet) {}
  void didPurchaseSuperCardLoadSuccess() override {
    if (auto sheet = sheet_.lock()) sheet->didPurchaseSuperCardLoadSuccess();
  }
  void didPurchaseSuperCardLoadFail() override {
    if (auto sheet = sheet_.lock()) sheet->didPurchaseSuperCardLoadFail();
  }

 private:
  std::weak_ptr<KXSuperActionSheet> sheet_;
};

std::shared_ptr<UIView> makePanelForSheet(std::int64_t itemTypeId, std::int64_t itemId, bool autoRemove,
                                          const std::shared_ptr<UINavigationController>& nav,
                                          const std::shared_ptr<KXSuperActionSheet>& sheet) {
  auto panel = PurchaseView::purchaseViewWithItemType(itemTypeId, itemId, autoRemove);
  if (!panel) return nullptr;
  panel->setNavigationCanTouch(nav);
  if (auto card = std::dynamic_pointer_cast<PurchaseViewSuperCard>(panel)) {
    card->delegate = std::make_shared<SheetLoadLink>(sheet);
  }
  return panel;
}

}  // namespace

void registerUserItemViews() {
  // The actions the panels and detail views share from their bases.
  nameScreenActions("PurchaseView", screenAction("onButtonClose:", &PurchaseView::onButtonClose));
  nameScreenActions("PurchaseViewChargeCard", screenAction("commitCharge:", &PurchaseViewChargeCard::commitCharge));
  nameScreenActions("MyItemDetailView", screenAction("onTapBackground:", &MyItemDetailView::onTapBackground),
                    screenAction("onClickClose:", &MyItemDetailView::onClickClose));
  PurchaseViewSuperCard::registerNib();
  PurchaseViewQuizCard::registerNib();
  PurchaseViewBubble::registerNib();
  PurchaseViewPhoneCard::registerNib();
  PurchaseViewQBCard::registerNib();
  KXSuperActionSheet::setPurchasePanelFactory(makePanelForSheet);

  PropertyContentViewController::registerNib();
  EntityContentViewController::registerNib();
  EntityItemTableCell::registerNib();
  PropertySectionHeadView::registerNib();
  NoItemsView::registerNib();
  SuperCardItemTableCell::registerNib();
  BubbleItemTableCell::registerNib();
  PropertyItemDetailView::registerNib();
  EntityItemDetailView::registerNib();

  StoreItemView::registerNib();
}

}  // namespace kelvo
