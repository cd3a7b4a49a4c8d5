/*
 * Registers the interface builders of both purchase panels and gives the super-card action sheet a
 * factory. The factory builds a panel by item type and lets it push onto the sheet's navigation
 * controller. For a super-card panel it also sends the panel's load result back to the sheet
 * through a weakly held link.
 */
#include "user/purchase/PurchaseViewRegistration.h"

#include <memory>

#include "kit/modal/KXSuperActionSheet.h"
#include "platform/uikit/UINavigationController.h"
#include "user/purchase/PurchaseViewQuizCard.h"
#include "user/purchase/PurchaseViewSuperCard.h"
#include "user/purchase/PurchaseViewSuperCardDelegate.h"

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

// Returns null when PurchaseView makes no panel for the item type, so the sheet gets nothing to
// show. Any other panel type is returned without a load link.
std::shared_ptr<UIView> makePanelForSheet(std::int64_t itemTypeId, std::int64_t itemId, bool autoRemove,
                                          const std::shared_ptr<UINavigationController>& nav,
                                          const std::shared_ptr<KXSuperActionSheet>& sheet) {
  auto panel = PurchaseView::purchaseViewWithItemType(itemTypeId, itemId, autoRemove);
  if (!panel) return nullptr;
  panel->setNavigationCanTouch(nav);
  // Only super-card panels get the link, and their detail-load result reaches the sheet through
  // it. Other panel types report nothing to the sheet here.
  if (auto card = std::dynamic_pointer_cast<PurchaseViewSuperCard>(panel)) {
    card->delegate = std::make_shared<SheetLoadLink>(sheet);
  }
  return panel;
}

}  // namespace

void registerPurchaseViews() {
  PurchaseViewSuperCard::registerNib();
  PurchaseViewQuizCard::registerNib();
  KXSuperActionSheet::setPurchasePanelFactory(makePanelForSheet);
}

}  // namespace kelvo
