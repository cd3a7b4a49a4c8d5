// The edit menu (copy and the client's own items) shown over a target
// rectangle of a view. While visible it is drawn as the phone draws it: a
// dark bar of its items just above the target (below it when the screen's
// top leaves no room), in a window of its own in front of the screen, so
// that the screen's pictures and dump show it and a tap on an item runs it;
// a touch anywhere else hides it. Showing and hiding post the platform's
// will/did notifications synchronously. A test or the host may also pick an
// item with performMenuItem. Singleton (sharedMenuController); main thread
// only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIView;

inline constexpr const char* UIMenuControllerWillShowMenuNotification = "UIMenuControllerWillShowMenuNotification";
inline constexpr const char* UIMenuControllerDidShowMenuNotification = "UIMenuControllerDidShowMenuNotification";
inline constexpr const char* UIMenuControllerWillHideMenuNotification = "UIMenuControllerWillHideMenuNotification";
inline constexpr const char* UIMenuControllerDidHideMenuNotification = "UIMenuControllerDidHideMenuNotification";

struct UIMenuItem {
  std::string title;
  std::function<void()> action;
};

class UIMenuController {
 public:
  // The system's copy item, as a phone set to Chinese titles it.
  static constexpr const char* kCopyTitle = "复制";

  static std::shared_ptr<UIMenuController> sharedMenuController();

  // The client's items, shown after the system's.
  const std::vector<UIMenuItem>& menuItems() const { return items_; }
  void setMenuItems(std::vector<UIMenuItem> items) { items_ = std::move(items); }
  // The system items offered (just kCopyTitle); its action is given by the
  // responder that asked for the menu through setCopyAction.
  const std::vector<std::string>& systemItemTitles() const { return systemTitles_; }
  void setCopyAction(std::function<void()> action) { copyAction_ = std::move(action); }

  void setTargetRect(CGRect rect, const std::shared_ptr<UIView>& view);
  CGRect targetRect() const { return targetRect_; }
  std::shared_ptr<UIView> targetView() const { return targetView_.lock(); }

  bool isMenuVisible() const { return visible_; }
  void setMenuVisible(bool visible, bool animated = false);
  void update() {}

  // Runs the item titled `title` (kCopyTitle or one of the client's) and
  // hides the menu; false when the menu is hidden or has no such item.
  bool performMenuItem(const std::string& title);

  // The drawn menu while visible (its window's one view, the screen's
  // size); null while hidden.
  std::shared_ptr<UIView> menuView() const { return view_; }

 private:
  void showView();
  void hideView();

  std::vector<UIMenuItem> items_;
  std::vector<std::string> systemTitles_{kCopyTitle};
  std::function<void()> copyAction_;
  CGRect targetRect_ = CGRectZero;
  std::weak_ptr<UIView> targetView_;
  bool visible_ = false;
  std::shared_ptr<UIView> view_;
};

}  // namespace kelvo
