#include "user/UserItemViewsRegistration.h"

#include <memory>
#include <utility>

#include "kit/modal/KXSuperActionSheet.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "user/items/BaseItemTableCell.h"
#include "user/items/EntityContentViewController.h"
#include "user/items/EntityItemTableCell.h"
#include "user/items/MyItemDetailView.h"
#include "user/items/NoItemsView.h"
#include "user/items/PropertyContentViewController.h"
#include "user/items/PropertySectionHeadView.h"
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

// The base look of the cells and popups that the super cards, bubbles and
// the two kinds of owned item refine: used until their own files are
// registered, so that every list row and popup shows name and picture.
NibObjects baseItemCell(const char* reuseIdentifier) {
  auto cell = UIView::make<BaseItemTableCell>(CGRectMake(0, 0, 320, BaseItemTableCell::kCellHeight),
                                      UITableViewCellStyle::Default, reuseIdentifier);
  BaseItemTableCell::buildBaseLook(*cell);
  return {cell};
}

NibObjects baseDetailView(const std::shared_ptr<KVCObject>&) {
  auto view = MyItemDetailView::create(UIScreen::mainScreen()->bounds());
  MyItemDetailView::buildBaseLook(view);
  return {view};
}

void registerBaseLookIfMissing(const char* nib, UINib::Builder builder) {
  if (!UINib::isRegistered(nib)) UINib::registerBuilder(nib, std::move(builder));
}

}  // namespace

void registerUserItemViews() {
  PurchaseViewSuperCard::registerNib();
  PurchaseViewQuizCard::registerNib();
  KXSuperActionSheet::setPurchasePanelFactory(makePanelForSheet);

  PropertyContentViewController::registerNib();
  EntityContentViewController::registerNib();
  EntityItemTableCell::registerNib();
  PropertySectionHeadView::registerNib();
  NoItemsView::registerNib();
  registerBaseLookIfMissing(BaseItemTableCell::kSuperCardCellNib,
                            [](const std::shared_ptr<KVCObject>&) { return baseItemCell("superCardItemTableCell"); });
  registerBaseLookIfMissing(BaseItemTableCell::kBubbleCellNib,
                            [](const std::shared_ptr<KVCObject>&) { return baseItemCell("bubbleItemTableCell"); });
  registerBaseLookIfMissing(MyItemDetailView::kPropertyNib, baseDetailView);
  registerBaseLookIfMissing(MyItemDetailView::kEntityNib, baseDetailView);

  StoreItemView::registerNib();
}

}  // namespace kelvo
