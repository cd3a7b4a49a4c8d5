// The base and factory of the purchase panels: a view laid over a screen
// showing one store item, checking that the user can pay for it and buying
// it. Each item type has its own subclass and interface file; the view is
// sized to its visible panel. The caller adds the returned panel to a view
// and sets navigationCanTouch; the view it is added to holds it. Main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class BuyItemDelegate;
class GetMyItemDetailDelegate;
class PurchaseViewQuizCard;
class PurchaseViewQuizCardDelegate;
class ShopItem;
class SholloItem;
class UIButton;
class UIControl;
class UILabel;
class UINavigationController;

class PurchaseView : public UIView {
 public:
  // The interface file of each item type that has a panel: 3 super card,
  // 4 bubble, 5 phone credit, 6 Q-coin card; and the question-card panel's.
  static constexpr const char* kSuperCardNib = "PurchaseViewSuperCard";
  static constexpr const char* kBubbleNib = "PurchaseViewBubble";
  static constexpr const char* kPhoneCardNib = "PurchaseViewPhoneCard";
  static constexpr const char* kQBCardNib = "PurchaseViewQBCard";
  static constexpr const char* kQuizCardNib = "PurchaseViewQuizCard";
  // Points the panel sits above the vertical centre of the screen.
  static constexpr CGFloat kAboveCentre = 8;

  // The panel of a Pibbet store item with type, id and the auto-remove flag
  // stored and its loading started; null for a type without a panel (or
  // whose interface file is not there).
  static std::shared_ptr<PurchaseView> purchaseViewWithItemType(std::int64_t itemTypeId, std::int64_t itemId,
                                                                bool autoRemove);
  // The first object of the type's interface file, placed by setPanelFrame;
  // null as above. Nothing is loaded yet.
  static std::shared_ptr<PurchaseView> instanceWithItemType(std::int64_t itemTypeId, std::int64_t itemId);
  // The question-card panel for a Shollo item, placed and filled.
  static std::shared_ptr<PurchaseViewQuizCard> purchaseViewWithSholloItem(
      const std::shared_ptr<SholloItem>& item, const std::shared_ptr<PurchaseViewQuizCardDelegate>& delegate);

  // Keeps x, width and height; y = (screen height - height) * 0.5 - 8.
  void setPanelFrame();

  // Pieces the panel files are drawn with: a white rounded panel of that
  // size centred across the screen, with the close button; a label; an
  // orange action button with white titles.
  static std::shared_ptr<UIView> addPanelContent(const std::shared_ptr<PurchaseView>& panel, CGFloat width,
                                                 CGFloat height);
  static std::shared_ptr<UILabel> panelLabel(CGRect frame, CGFloat fontSize, UIColor color);
  static std::shared_ptr<UIButton> panelButton(CGRect frame, const std::string& title);
  // A failed load: an alert titled with the detail and "加载失败" on the
  // button, which stays off.
  static void showLoadingFail(const std::shared_ptr<UIButton>& button, const std::string& detail);
  // The logged-in user's Pibbet; nullopt with nobody logged in.
  static std::optional<std::int64_t> loggedInPibbet();
  // Removes the panel from its superview.
  void onButtonClose(UIControl& sender);
  // Fills the panel from the fields below and starts its loading.
  virtual void setPurchaseView() {}

  std::int64_t itemTypeId() const { return itemTypeId_; }
  std::int64_t itemId() const { return itemId_; }
  void setItemTypeId(std::int64_t type) { itemTypeId_ = type; }
  void setItemId(std::int64_t id) { itemId_ = id; }
  // Kept for the caller; nothing here depends on it.
  bool autoRemove() const { return autoRemove_; }
  void setAutoRemove(bool autoRemove) { autoRemove_ = autoRemove; }
  // Not retained: the stack on which the panel opens follow-up screens.
  std::shared_ptr<UINavigationController> navigationCanTouch() const { return navigationCanTouch_.lock(); }
  void setNavigationCanTouch(const std::shared_ptr<UINavigationController>& nav) { navigationCanTouch_ = nav; }

  // The item as the item-detail request returned it.
  std::shared_ptr<ShopItem> shopItem;
  // The Shollo item of the question-card panel.
  std::shared_ptr<SholloItem> sholloItem;
  // The server's buyability and reason from the item-detail request.
  bool canBuy = false;
  std::optional<std::string> reason;
  // Outlet: the visible panel; its interaction is off while buying.
  std::shared_ptr<UIView> viewPanel;

 protected:
  // Cancels the requests the panel started and clears the delegate slots
  // it still holds; called once it leaves its superview or is destroyed, so
  // that a late reply never reaches a panel that has gone.
  virtual void tearDown() {}
  // The item-detail and buy slots of the inventory service, for a panel
  // that is the delegate of both: each request the panel started is
  // cancelled only while the panel still holds its slot (a later panel's
  // keeps going), both flags end false, and the slots it holds are cleared.
  static void releaseItemSlots(const GetMyItemDetailDelegate* detailHolder, const BuyItemDelegate* buyHolder,
                               bool& loadingDetail, bool& buying);
  void willMoveToSuperview(const std::shared_ptr<UIView>& newSuperview) override;

 private:
  std::int64_t itemTypeId_ = 0;
  std::int64_t itemId_ = 0;
  bool autoRemove_ = false;
  std::weak_ptr<UINavigationController> navigationCanTouch_;
};

}  // namespace kelvo
