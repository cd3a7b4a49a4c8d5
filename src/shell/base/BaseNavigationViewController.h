// The client's navigation controller. The main one holds every screen of
// the application, so every push and pop passes through it: it keeps the
// base screen's current and source names in step with the stack, tells the
// analytics agent which screen is on top, offers a cross-fade push and pop,
// and keeps swipe-back off while the keyboard is up. It carries the same
// argument dictionaries as a screen so a navigation controller can be
// opened by name with arguments. Its navigation bar is invisible (screens
// draw their own). Main thread only.
//
// Names ("class name" is the registered name of the screen; a tab bar
// controller stands for its selected tab's screen where said):
//  - push S: source := the top screen (tab bar: its selected tab); current
//    := S itself (a tab bar as itself); analytics top := current;
//  - pop: current := the new top (tab bar: its selected tab); source := the
//    popped screen; analytics top := current. With only the root left
//    nothing is popped and the names stay;
//  - pop to the root: source := the stored current; current := the root
//    itself; analytics top := current;
//  - pop to P: source := the stored current; current := P; analytics top :=
//    current.
#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UINavigationController.h"
#include "shell/base/ScreenArguments.h"

namespace kelvo {

class UIPanGestureRecognizer;
struct ViewControllerInfo;

class BaseNavigationViewController : public UINavigationController,
                                     public UINavigationControllerDelegate,
                                     public ScreenArguments {
 public:
  // The time of the cross-fades.
  static constexpr double kFadeDuration = 0.3;

  BaseNavigationViewController();
  ~BaseNavigationViewController() override;

  // initWithRootViewController:.
  static std::shared_ptr<BaseNavigationViewController> create(const std::shared_ptr<UIViewController>& root);

  // Registers the class (with its argument properties) in the class
  // registry. Part of the library's registration.
  static void registerClass();

  // Bar hidden (its view only), own pan recogniser (always disabled), clear
  // background, own delegate, keyboard tracking.
  void viewDidLoad() override;

  void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) override;
  std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated) override;
  Controllers popToRootViewControllerAnimated(bool animated) override;
  Controllers popToViewController(const std::shared_ptr<UIViewController>& controller, bool animated) override;

  // Pushes `controller` at once under a picture of the current top screen,
  // which fades away; with `popCurrent` the top screen is popped first (the
  // stack depth stays).
  void pushViewControllerFadeIn(const std::shared_ptr<UIViewController>& controller, bool popCurrent);
  // Pops the top screen at once under a picture of it, which fades away.
  void popViewControllerFadeOut();

  // The swipe-back switch screens use around their overlays: YES turns the
  // swipe-back gesture off, NO on. Reads what was last set (NO for a new
  // controller, whose swipe-back is on).
  void setViewcontrollerScrollPreventTrigger(bool prevent);
  bool viewcontrollerScrollPreventTrigger() const { return scrollPreventTrigger_; }

  // Replaces the last stored record (if any) with `info`.
  void addCurrentViewControllerInfo(std::shared_ptr<ViewControllerInfo> info);
  const std::vector<std::shared_ptr<ViewControllerInfo>>& nextControllerInfo() const { return nextControllerInfo_; }

  // The controller's own pan recogniser on its view (made with the view),
  // so screens can make theirs wait for it; it stays disabled.
  const std::shared_ptr<UIPanGestureRecognizer>& swipingBackPanGestureForSystem6() const { return ownPan_; }

 private:
  void keyboardWillShow();
  void keyboardDidHide();

  bool scrollPreventTrigger_ = false;
  bool poppingToRoot_ = false;
  std::shared_ptr<UIPanGestureRecognizer> ownPan_;
  std::vector<std::shared_ptr<ViewControllerInfo>> nextControllerInfo_;
  std::vector<ObserverToken> observers_;
  // The swipe-back state when the keyboard came up, restored when it has
  // hidden; unset while the keyboard is down.
  bool keyboardUp_ = false;
  bool swipeBackBeforeKeyboard_ = true;
};

}  // namespace kelvo
