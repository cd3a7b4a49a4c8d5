#include "platform/uikit/UIMenuController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

std::shared_ptr<UIMenuController> UIMenuController::sharedMenuController() {
  static const std::shared_ptr<UIMenuController> menu = std::make_shared<UIMenuController>();
  return menu;
}

void UIMenuController::setTargetRect(CGRect rect, const std::shared_ptr<UIView>& view) {
  targetRect_ = rect;
  targetView_ = view;
}

void UIMenuController::setMenuVisible(bool visible, bool) {
  if (visible_ == visible) return;
  auto center = NotificationCenter::defaultCenter();
  center->post(visible ? UIMenuControllerWillShowMenuNotification : UIMenuControllerWillHideMenuNotification, this);
  visible_ = visible;
  center->post(visible ? UIMenuControllerDidShowMenuNotification : UIMenuControllerDidHideMenuNotification, this);
}

bool UIMenuController::performMenuItem(const std::string& title) {
  if (!visible_) return false;
  std::function<void()> action;
  bool found = false;
  if (title == "Copy") {
    action = copyAction_;
    found = true;
  }
  for (const auto& item : items_) {
    if (!found && item.title == title) {
      action = item.action;
      found = true;
    }
  }
  if (!found) return false;
  setMenuVisible(false);
  if (action) action();
  return true;
}

}  // namespace kelvo
