/*
 * Builds and runs the activity tips pop-up window. create wires the window, its content controller
 * and a navigation root, and makes the window the controller's delegate, so the controller's
 * request to close ends in dismiss. show pins the window through selfHold_ until dismiss lets go.
 * Call create, then show; dismiss undoes show, and a second call of either does nothing.
 */
#include "daily/view/OperatingActivityTipsView.h"

#include "daily/view/OperatingActivityTipsViewDelegate.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/BaseNavigationViewController.h"

namespace kelvo {

std::shared_ptr<OperatingActivityTipsView> OperatingActivityTipsView::create(
    const std::shared_ptr<UINavigationController>& navigationController) {
  // The rect passed here is ignored, because initWithFrame always uses the main screen's bounds.
  auto window = make<OperatingActivityTipsView>(UIScreen::mainScreen()->bounds());
  window->setWindowLevel(UIWindowLevelAlert);
  window->globalNavigationController_ = navigationController;
  window->controller_ = OperatingActivityTipsContentViewController::create();
  window->controller_->setGlobalNavigationController(navigationController);
  // This link routes the controller's should-dismiss call back to dismiss.
  window->controller_->setDelegate(window);
  auto root = BaseNavigationViewController::create(window->controller_);
  root->setNavigationBarHidden(true);
  window->setRootViewController(root);
  return window;
}

void OperatingActivityTipsView::initWithFrame(CGRect) { UIWindow::initWithFrame(UIScreen::mainScreen()->bounds()); }

void OperatingActivityTipsView::show() {
  if (selfHold_) return;
  selfHold_ = sharedFromThisAs<OperatingActivityTipsView>();
  makeKeyAndVisible();
  controller_->start();
}

void OperatingActivityTipsView::dismiss() {
  if (!selfHold_) return;
  // keep stays the last strong owner until the method returns, so the window outlives the delegate
  // call and the root reset below.
  auto keep = std::exchange(selfHold_, nullptr);
  setHidden(true);
  if (auto delegate = operatingDelegate_.lock()) delegate->operatingActivityTipsViewDidDismiss(*this);
  setRootViewController(nullptr);
}

}  // namespace kelvo
