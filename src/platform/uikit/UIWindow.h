// A window: the root of a view tree on the screen, at a level, with the
// root view controller's view filling it. The application lists every living
// window but does not keep it alive: its owner holds it (std::shared_ptr),
// and it holds its root controller. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIEvent;
class UIViewController;

using UIWindowLevel = CGFloat;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;

// Posted with the window as sender.
inline constexpr const char* UIWindowDidBecomeVisibleNotification = "UIWindowDidBecomeVisibleNotification";
inline constexpr const char* UIWindowDidBecomeHiddenNotification = "UIWindowDidBecomeHiddenNotification";
inline constexpr const char* UIWindowDidBecomeKeyNotification = "UIWindowDidBecomeKeyNotification";
inline constexpr const char* UIWindowDidResignKeyNotification = "UIWindowDidResignKeyNotification";

// Levels: normal < status bar < alert; a higher level lies in front, and
// among equal levels the one shown last. Windows start hidden;
// makeKeyAndVisible shows one and makes it the key window (the one that
// takes typing). The root (or what it presents) gets its appearance calls
// when the window shows or hides. Touches reach the tree through sendEvent.
class UIWindow : public UIView {
 public:
  // A hidden window of the main screen's bounds, or of `frame` (in screen
  // coordinates).
  static std::shared_ptr<UIWindow> create();
  static std::shared_ptr<UIWindow> create(CGRect frame) { return make<UIWindow>(frame); }

  UIWindowLevel windowLevel() const { return level_; }
  void setWindowLevel(UIWindowLevel level) { level_ = level; }

  bool isKeyWindow() const;
  // Makes this the key window (hidden or not); the former key window
  // resigns first.
  void makeKeyWindow();
  // Shows the window in front of those of its level and makes it key.
  void makeKeyAndVisible();
  // Hooks with the platform's notifications; overrides call the base.
  virtual void becomeKeyWindow();
  virtual void resignKeyWindow();

  // Showing brings the window in front of its level and gives the shown
  // controllers their appear calls; hiding gives their disappear calls, and
  // a key window that hides hands the key to the window that was key before
  // it, if that one is still visible.
  void setHidden(bool hidden) override;

  const std::shared_ptr<UIViewController>& rootViewController() const { return root_; }
  // The controller's view replaces the former root's and fills the window;
  // on a visible window the two get their appearance calls (old
  // will-disappear, new will-appear, old did-disappear, new did-appear).
  void setRootViewController(std::shared_ptr<UIViewController> controller);

  // Delivers touches to this window's tree (hit testing, gesture
  // recognisers, the touched view). Subclasses may watch events here.
  virtual void sendEvent(UIEvent& event);

  // Between this window's coordinates and another window's; a null window
  // means the screen.
  CGPoint convertPointToWindow(CGPoint point, const std::shared_ptr<UIWindow>& window) const;
  CGPoint convertPointFromWindow(CGPoint point, const std::shared_ptr<UIWindow>& window) const;

  // The application.
  std::shared_ptr<UIResponder> nextResponder() const override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  friend class UIApplication;

  UIWindowLevel level_ = UIWindowLevelNormal;
  std::shared_ptr<UIViewController> root_;
  // Among windows of one level, the larger is in front.
  std::uint64_t order_ = 0;
};

}  // namespace kelvo
