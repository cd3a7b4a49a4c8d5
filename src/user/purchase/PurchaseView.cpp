#include "user/purchase/PurchaseView.h"

#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "user/model/Item.h"
#include "user/purchase/PurchaseViewQuizCard.h"

namespace kelvo {
namespace {

const char* nibOfType(std::int64_t itemTypeId) {
  switch (itemTypeId) {
    case kItemTypeSuperCard:
      return PurchaseView::kSuperCardNib;
    case kItemTypeBubble:
      return PurchaseView::kBubbleNib;
    case kItemTypePhoneCard:
      return PurchaseView::kPhoneCardNib;
    case kItemTypeQBCard:
      return PurchaseView::kQBCardNib;
    default:
      return nullptr;
  }
}

// The first object of an interface file as a panel; null when the file is
// not there or holds no panel.
template <typename Panel>
std::shared_ptr<Panel> loadPanel(const char* nib) {
  if (!nib || !UINib::isRegistered(nib)) return nullptr;
  const auto objects = loadNibNamed(nib, nullptr);
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<Panel>(objects.front());
}

}  // namespace

std::shared_ptr<PurchaseView> PurchaseView::instanceWithItemType(std::int64_t itemTypeId, std::int64_t itemId) {
  (void)itemId;
  auto panel = loadPanel<PurchaseView>(nibOfType(itemTypeId));
  if (panel) panel->setPanelFrame();
  return panel;
}

std::shared_ptr<PurchaseView> PurchaseView::purchaseViewWithItemType(std::int64_t itemTypeId, std::int64_t itemId,
                                                                     bool autoRemove) {
  auto panel = instanceWithItemType(itemTypeId, itemId);
  if (!panel) return nullptr;
  panel->itemTypeId_ = itemTypeId;
  panel->itemId_ = itemId;
  panel->autoRemove_ = autoRemove;
  panel->setPurchaseView();
  return panel;
}

std::shared_ptr<PurchaseViewQuizCard> PurchaseView::purchaseViewWithSholloItem(
    const std::shared_ptr<SholloItem>& item, const std::shared_ptr<PurchaseViewQuizCardDelegate>& delegate) {
  auto panel = loadPanel<PurchaseViewQuizCard>(kQuizCardNib);
  if (!panel) return nullptr;
  panel->setDelegate(delegate);
  panel->sholloItem = item;
  panel->setPanelFrame();
  panel->setPurchaseView();
  return panel;
}

void PurchaseView::setPanelFrame() {
  CGRect rect = frame();
  rect.origin.y = (UIScreen::mainScreen()->bounds().size.height - rect.size.height) * 0.5 - kAboveCentre;
  setFrame(rect);
}

void PurchaseView::onButtonClose(UIControl&) { removeFromSuperview(); }

void PurchaseView::willMoveToSuperview(const std::shared_ptr<UIView>& newSuperview) {
  UIView::willMoveToSuperview(newSuperview);
  if (!newSuperview && superview()) tearDown();
}

}  // namespace kelvo
