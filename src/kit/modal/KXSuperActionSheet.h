// The question screens' sheet of super-card actions. When asking for the
// quality-answer mark fails for want of a card (code -888) it opens the
// super-card purchase panel (type 3, id 3, auto-remove) behind a loading
// view and, once the card has loaded, hands the panel to its delegate to
// show and leaves. From when it is shown it re-enables its buttons after
// every purchase ("PurchaseViewDidPurchaseSuccess"). The panel lives in
// the user area, above this library: the user area sets the factory hook
// at start-up, and without it no panel opens. Held by the view it is
// shown in; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class KXLoadingView;
class KXSuperActionSheetDelegate;
class ServiceResultObject;
class UIButton;
class UINavigationController;
struct Notification;

class KXSuperActionSheet : public UIView {
 public:
  // The server's code for "no super card to use".
  static constexpr std::int64_t kNoSuperCardCode = -888;
  static constexpr std::int64_t kPanelItemType = 3;
  static constexpr std::int64_t kPanelItemId = 3;

  // Makes a purchase panel for (type, id, auto-remove) that pushes its
  // follow-up screens on `nav` and tells `sheet` when its card has loaded
  // (didPurchaseSuperCardLoadSuccess / didPurchaseSuperCardLoadFail); null
  // when there is no panel of that type.
  using PurchasePanelFactory = std::function<std::shared_ptr<UIView>(
      std::int64_t itemTypeId, std::int64_t itemId, bool autoRemove,
      const std::shared_ptr<UINavigationController>& nav, const std::shared_ptr<KXSuperActionSheet>& sheet)>;
  static void setPurchasePanelFactory(PurchasePanelFactory factory);

  static std::shared_ptr<KXSuperActionSheet> create(CGRect frame = CGRectZero) {
    return make<KXSuperActionSheet>(frame);
  }
  ~KXSuperActionSheet() override;

  // Not retained; when it is a screen, its navigation controller is the
  // panel's.
  void setDelegate(const std::shared_ptr<KXSuperActionSheetDelegate>& delegate) { delegate_ = delegate; }
  // Buttons of the sheet, kept so that a purchase can enable them again.
  void addActionButton(const std::shared_ptr<UIButton>& button);
  const std::vector<std::shared_ptr<UIButton>>& actionButtons() const { return buttons_; }

  // Puts the sheet over `view` and starts hearing purchases.
  void showInView(const std::shared_ptr<UIView>& view);
  // Every button enabled.
  void setButtonEnable();

  // A failed request for the quality-answer mark: on -888 the purchase
  // panel is made and its loading shown; other codes change nothing here.
  void didAskForGoodAnswerFail(const std::shared_ptr<ServiceResultObject>& result);
  // From the panel.
  void didPurchaseSuperCardLoadSuccess();
  void didPurchaseSuperCardLoadFail();

  // The panel waiting for its card; null before and after.
  const std::shared_ptr<UIView>& purchaseView() const { return purchaseView_; }

 private:
  void handlePurchase(const Notification& notification);
  void dismissLoading();

  std::weak_ptr<KXSuperActionSheetDelegate> delegate_;
  std::vector<std::shared_ptr<UIButton>> buttons_;
  std::shared_ptr<UIView> purchaseView_;
  std::shared_ptr<KXLoadingView> loadingView_;
  bool observing_ = false;
};

}  // namespace kelvo
