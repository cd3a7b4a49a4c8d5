/*
 * Implements the panel factory and the helpers the panels are drawn with. A factory maps the item
 * type to its interface file, loads the file's first object as the panel, places it vertically
 * with setPanelFrame, stores the item's fields and calls setPurchaseView so the subclass starts
 * loading. willMoveToSuperview calls tearDown when the panel is removed, whether by its close
 * button or by its holder, so the subclass gives up its request slots. releaseItemSlots is that
 * release for panels that are both the inventory service's detail and buy delegate.
 */
#include "user/purchase/PurchaseView.h"

#include "account/model/User.h"
#include "account/model/UserMoney.h"
#include "account/session/UserCenter.h"
#include "kit/modal/KXAlertView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"
#include "user/model/Item.h"
#include "user/purchase/PurchaseViewQuizCard.h"
#include "user/service/InventoryService.h"

namespace kelvo {
namespace {

// The panels' action button: orange while it can be pressed, grey while
// it is off, so that a disabled title reads as a state.
class PanelActionButton : public UIButton {
 public:
  // Called once by panelButton and then on each state change, so the colour always follows
  // enabled.
  void paintForState() {
    setBackgroundColor(isEnabled() ? UIColor::colorWithRed(251 / 255.0, 114 / 255.0, 60 / 255.0, 1)
                                   : UIColor::colorWithWhite(0.72, 1));
  }

 protected:
  // Every enable or disable repaints, so callers never recolour the button themselves.
  void stateDidChange() override {
    UIButton::stateDidChange();
    paintForState();
  }
};

// Item types other than the four with panels map to null, which loadPanel turns into a null panel.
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
  // Checked before loading, so an unregistered file yields null without a load.
  if (!nib || !UINib::isRegistered(nib)) return nullptr;
  const auto objects = loadNibNamed(nib, nullptr);
  // Only the first object counts; a first object of another type also gives null.
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<Panel>(objects.front());
}

}  // namespace

std::shared_ptr<PurchaseView> PurchaseView::instanceWithItemType(std::int64_t itemTypeId, std::int64_t itemId) {
  (void)itemId;
  auto panel = loadPanel<PurchaseView>(nibOfType(itemTypeId));
  // Only placed here; purchaseViewWithItemType stores the type and id and starts the loading.
  if (panel) panel->setPanelFrame();
  return panel;
}

std::shared_ptr<PurchaseView> PurchaseView::purchaseViewWithItemType(std::int64_t itemTypeId, std::int64_t itemId,
                                                                     bool autoRemove) {
  auto panel = instanceWithItemType(itemTypeId, itemId);
  if (!panel) return nullptr;
  // The fields are set before setPurchaseView, which reads the type and id to start the item's
  // requests.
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
  // The delegate and the item are set before the frame and the fill.
  panel->setDelegate(delegate);
  panel->sholloItem = item;
  panel->setPanelFrame();
  panel->setPurchaseView();
  return panel;
}

void PurchaseView::setPanelFrame() {
  CGRect rect = frame();
  // Only y changes: on a 568-high screen, a 290-high panel gets (568 - 290) * 0.5 - 8 = 131.
  rect.origin.y = (UIScreen::mainScreen()->bounds().size.height - rect.size.height) * 0.5 - kAboveCentre;
  setFrame(rect);
}

std::shared_ptr<UIView> PurchaseView::addPanelContent(const std::shared_ptr<PurchaseView>& panel, CGFloat width,
                                                      CGFloat height) {
  // The panel view and its content are both width by height; x centres it across the screen, e.g.
  // (320 - 280) / 2 = 20. setPanelFrame sets y later.
  const CGFloat x = (UIScreen::mainScreen()->bounds().size.width - width) / 2;
  panel->setFrame(CGRectMake(x, 0, width, height));
  auto content = UIView::create(CGRectMake(0, 0, width, height));
  content->setBackgroundColor(UIColor::whiteColor());
  content->layer()->setCornerRadius(5);
  panel->addSubview(content);
  auto close = UIButton::create(CGRectMake(width - 40, 0, 40, 40));
  close->setTitle("×", UIControlStateNormal);
  close->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
  // Close runs onButtonClose, whose removal reaches tearDown through willMoveToSuperview.
  addScreenAction(*close, panel, &PurchaseView::onButtonClose, UIControlEventTouchUpInside);
  content->addSubview(close);
  return content;
}

std::shared_ptr<UILabel> PurchaseView::panelLabel(CGRect frame, CGFloat fontSize, UIColor color) {
  auto label = UILabel::create(frame);
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setTextColor(color);
  return label;
}

std::shared_ptr<UIButton> PurchaseView::panelButton(CGRect frame, const std::string& title) {
  auto button = UIView::make<PanelActionButton>(frame);
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateDisabled);
  // Painted once now, since no state change has happened yet.
  button->paintForState();
  return button;
}

void PurchaseView::showLoadingFail(const std::shared_ptr<UIButton>& button, const std::string& detail) {
  // The alert shows even with a null button; the disabled title is the one seen because the button
  // is turned off.
  KXAlertView::initWithTitle(detail, "", "确定")->show();
  if (!button) return;
  button->setTitle("加载失败", UIControlStateDisabled);
  button->setEnabled(false);
}

std::optional<std::int64_t> PurchaseView::loggedInPibbet() {
  const auto& user = UserCenter::myUserCenter()->myUser();
  if (!user) return std::nullopt;
  // A logged-in user without a money record counts as 0 Pibbet, so any price above 0 is out of
  // reach; nobody logged in gives nullopt.
  return user->money ? user->money->pibbetNum : 0;
}

void PurchaseView::onButtonClose(UIControl&) { removeFromSuperview(); }

void PurchaseView::willMoveToSuperview(const std::shared_ptr<UIView>& newSuperview) {
  UIView::willMoveToSuperview(newSuperview);
  // Only a removal (no new superview while one is held) tears down; a first add or a move between
  // views keeps the requests.
  if (!newSuperview && superview()) tearDown();
}

void PurchaseView::releaseItemSlots(const GetMyItemDetailDelegate* detailHolder, const BuyItemDelegate* buyHolder,
                                    bool& loadingDetail, bool& buying) {
  auto service = InventoryService::getInstance();
  // A later panel holding a slot keeps its request going.
  if (loadingDetail) service->cancelGetItemDetailIfHeldBy(detailHolder);
  if (buying) service->cancelBuyItemIfHeldBy(buyHolder);
  // Both flags end false whether or not a cancel reached a request.
  loadingDetail = buying = false;
  // The slots are cleared even with no request pending; a slot held by another panel is left as it
  // is.
  service->clearGetItemDetialDelegateIfHeldBy(detailHolder);
  service->clearBuyItemDelegateIfHeldBy(buyHolder);
}

}  // namespace kelvo
