/*
 * Runs an action sheet that re-enables its buttons when the purchase-success notification arrives.
 * It also reacts to a failed answer carrying kNoSuperCardCode: it shows a loading view and builds
 * a purchase panel through a process-wide factory. When the panel reports loading done, the panel
 * goes to the delegate and the sheet removes itself; on failure the panel is dropped. Either way
 * the loading view closes. The factory must be set with setPurchasePanelFactory before the failure
 * path can do anything.
 */
#include "kit/modal/KXSuperActionSheet.h"

#include <utility>

#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXSuperActionSheetDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {
namespace {

// The notification the purchase panels post; its keys belong to them.
constexpr const char* kPurchaseSucceeded = "PurchaseViewDidPurchaseSuccess";

KXSuperActionSheet::PurchasePanelFactory& panelFactory() {
  // This stays empty until setPurchasePanelFactory is called, and all sheets share it.
  static KXSuperActionSheet::PurchasePanelFactory factory;
  return factory;
}

}  // namespace

void KXSuperActionSheet::setPurchasePanelFactory(PurchasePanelFactory factory) {
  panelFactory() = std::move(factory);
}

KXSuperActionSheet::~KXSuperActionSheet() {
  // observing_ is true only after showInView registered the sheet, so removal happens only for a
  // registered sheet.
  if (observing_) NotificationCenter::defaultCenter()->removeObserver(this);
}

void KXSuperActionSheet::addActionButton(const std::shared_ptr<UIButton>& button) {
  // Null buttons are skipped, so setButtonEnable can use every entry without a check.
  if (button) buttons_.push_back(button);
}

void KXSuperActionSheet::showInView(const std::shared_ptr<UIView>& view) {
  if (view) {
    setFrame(view->bounds());
    view->addSubview(std::static_pointer_cast<KXSuperActionSheet>(shared_from_this()));
  }
  // The observing_ flag means repeated showInView calls register only once, while the frame and
  // superview steps still run each time.
  if (observing_) return;
  observing_ = true;
  NotificationCenter::defaultCenter()->addObserver(std::static_pointer_cast<KXSuperActionSheet>(shared_from_this()),
                                                   &KXSuperActionSheet::handlePurchase, kPurchaseSucceeded);
}

void KXSuperActionSheet::handlePurchase(const Notification&) { setButtonEnable(); }

void KXSuperActionSheet::setButtonEnable() {
  // Every stored button is turned on; nothing here turns one off.
  for (const auto& button : buttons_) button->setEnabled(true);
}

void KXSuperActionSheet::didAskForGoodAnswerFail(const std::shared_ptr<ServiceResultObject>& result) {
  // Returns without effect for a null result, for any other code, or when no factory is set.
  if (!result || result->code != kNoSuperCardCode || !panelFactory()) return;
  std::shared_ptr<UINavigationController> nav;
  // A navigation controller is passed only when the delegate is a UIViewController; otherwise the
  // factory gets a null one.
  if (auto screen = std::dynamic_pointer_cast<UIViewController>(delegate_.lock())) nav = screen->navigationController();
  // An empty title makes the loading view show its default title.
  loadingView_ = KXLoadingView::initWithTitle("");
  loadingView_->show();
  purchaseView_ = panelFactory()(kPanelItemType, kPanelItemId, true, nav, std::static_pointer_cast<KXSuperActionSheet>(shared_from_this()));
  // If the factory returns null, the loading view closes at once, because no load callback would
  // ever close it.
  if (!purchaseView_) dismissLoading();
}

void KXSuperActionSheet::didPurchaseSuperCardLoadSuccess() {
  auto self = shared_from_this();  // removal below may drop the last hold on the sheet
  dismissLoading();
  // The panel is taken out before the delegate call, so purchaseView_ is null whatever the
  // delegate does.
  auto panel = std::exchange(purchaseView_, nullptr);
  if (auto delegate = delegate_.lock(); delegate && panel) delegate->kxActionSheetNeedShowPurchaseView(*this, panel);
  removeFromSuperview();
}

void KXSuperActionSheet::didPurchaseSuperCardLoadFail() {
  dismissLoading();
  purchaseView_.reset();
}

void KXSuperActionSheet::dismissLoading() {
  // loadingView_ is cleared before dismiss runs, so a second call finds nothing and does nothing.
  if (auto loading = std::exchange(loadingView_, nullptr)) loading->dismiss();
}

}  // namespace kelvo
