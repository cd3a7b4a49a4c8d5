// The activity tips pop-up's window: a window of its own over the whole
// screen (at the alert level) whose root is a bar-less navigation controller
// around the pop-up controller, so that the login flow can be presented
// from the pop-up. It keeps itself alive from show until dismiss, and tells
// its delegate (not retained) when it goes. Made with create (the app's
// main navigation controller, where the activity page opens). Main thread.
#pragma once

#include <memory>

#include "daily/view/OperatingActivityTipsContentViewController.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {

class OperatingActivityTipsViewDelegate;
class UINavigationController;

class OperatingActivityTipsView : public UIWindow, public OperatingActivityTipsContentViewControllerDelegate {
 public:
  // initWithNavigationController:.
  static std::shared_ptr<OperatingActivityTipsView> create(
      const std::shared_ptr<UINavigationController>& navigationController);

  void setOperatingDelegate(const std::shared_ptr<OperatingActivityTipsViewDelegate>& delegate) {
    operatingDelegate_ = delegate;
  }
  std::shared_ptr<UINavigationController> globalNavigationController() const {
    return globalNavigationController_.lock();
  }
  const std::shared_ptr<OperatingActivityTipsContentViewController>& controller() const { return controller_; }

  // Shows the window, key, and starts the pop-up; a second call while shown
  // does nothing.
  void show();
  // Hides the window, tells the delegate, clears the root and lets go.
  void dismiss();
  bool isShowing() const { return selfHold_ != nullptr; }

  void operatingActivityTipsContentViewControllerShouldDismiss(OperatingActivityTipsContentViewController&) override {
    dismiss();
  }

  // The window always takes the main screen's bounds.
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<OperatingActivityTipsContentViewController> controller_;
  std::weak_ptr<UINavigationController> globalNavigationController_;
  std::weak_ptr<OperatingActivityTipsViewDelegate> operatingDelegate_;
  // Held from show to dismiss.
  std::shared_ptr<OperatingActivityTipsView> selfHold_;
};

}  // namespace kelvo
