// The activity tips pop-up: a panel in a window of its own at the alert
// level, over the main navigation controller, with a close button ("关闭").
// Its window is kept by the class while it shows (so the pop-up keeps
// itself alive); it tells its delegate (not retained) when it closes. Main
// thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class OperatingActivityTipsViewDelegate;
class UIControl;
class UINavigationController;
class UIWindow;

class OperatingActivityTipsView : public UIView {
 public:
  static constexpr const char* kCloseTitle = "关闭";
  static constexpr const char* kTitle = "活动";

  // initWithNavigationController:.
  static std::shared_ptr<OperatingActivityTipsView> create(
      const std::shared_ptr<UINavigationController>& navigationController);

  void setOperatingDelegate(const std::shared_ptr<OperatingActivityTipsViewDelegate>& delegate) {
    operatingDelegate_ = delegate;
  }
  std::shared_ptr<UINavigationController> navigationController() const { return navigationController_.lock(); }

  // Opens the pop-up's window; a second call while shown does nothing.
  void show();
  // Closes it and tells the delegate.
  void dismiss();
  bool isShowing() const { return !window_.expired(); }

 private:
  void onClose(UIControl& sender);

  std::weak_ptr<UINavigationController> navigationController_;
  std::weak_ptr<OperatingActivityTipsViewDelegate> operatingDelegate_;
  std::weak_ptr<UIWindow> window_;
};

}  // namespace kelvo
