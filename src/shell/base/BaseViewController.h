// The base class of every screen of the client. It carries the router
// contract (ScreenArguments), the process-wide names of the current and the
// previous screen (which the navigation controller keeps in step with the
// stack and every service request sends as headers), the per-screen
// swipe-back switch, an optional first-visit flag and the two back actions
// interface files wire to buttons. Screens are held like any view
// controller (std::shared_ptr); main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/UIViewController.h"
#include "shell/base/ScreenArguments.h"

namespace kelvo {

class UIControl;
class UIGestureRecognizer;
class UINavigationController;

class BaseViewController : public UIViewController, public ScreenArguments {
 public:
  // Where the first-visit flags are kept, and the way back to the home tab:
  // both live in libraries above this one, which set them when they
  // register. Unset, every screen reads as visited before and the back-home
  // action does nothing.
  using FirstVisitReader = std::function<bool(const std::string& key)>;
  using FirstVisitWriter = std::function<void(bool isFirst, const std::string& key)>;
  using BackHomeAction = std::function<void()>;
  static void setFirstVisitStore(FirstVisitReader reader, FirstVisitWriter writer);
  static void setBackHomeAction(BackHomeAction action);

  // `nibName`: the screen's interface file; empty for the one registered
  // under the class's name.
  explicit BaseViewController(std::string nibName = {});
  ~BaseViewController() override;

  // Registers the class (with its argument properties) in the class
  // registry. Part of the library's registration.
  static void registerClass();

  // The navigation controller the screen lives in: set when it loads its
  // view inside one or when a base navigation controller pushes it.
  std::shared_ptr<UINavigationController> myNavigationController() const { return myNavigationController_.lock(); }
  void setMyNavigationController(const std::shared_ptr<UINavigationController>& controller) {
    myNavigationController_ = controller;
  }

  // The user-defaults key of the screen's first-visit flag; empty for most
  // screens.
  const std::string& statusString() const { return statusString_; }
  void setStatusString(std::string key) { statusString_ = std::move(key); }

  // A recogniser slot for subclasses and interface files.
  const std::shared_ptr<UIGestureRecognizer>& gesture() const { return gesture_; }
  void setGesture(std::shared_ptr<UIGestureRecognizer> gesture) { gesture_ = std::move(gesture); }

  // Records the navigation controller the view loads in.
  void viewDidLoad() override;
  // Clears the first-visit flag under statusString, when set.
  void viewDidAppear(bool animated) override;

  // NO without a statusString; otherwise the stored first-visit flag.
  bool getIsFirstIn() const;

  // Back button action: pops this screen's navigation controller, animated.
  void pushBackView();
  // The same as a control's action ("pushBackView:"), which every screen's
  // back button can be wired to and which the hooks can watch.
  void pushBackView(UIControl& sender);
  // Back-home button action: back to the tab bar, the selected tab kept.
  void popBackToHomePageView();

  // The swipe-back gesture of the navigation controller the screen lives in
  // (one gesture for the whole stack). Setting it changes the recogniser
  // only when it differs; without a known navigation controller nothing
  // happens and the getter answers NO.
  void setSwipingReturnEnabled(bool enabled);
  bool isSwipingReturnEnabled() const;

  // Replace the stored name.
  static void setCurrentViewControllerName(std::string name);
  static void setSourceViewControllerName(std::string name);
  // The stored name; "" when none was stored.
  static std::string getCurrentViewControllerName();
  static std::string getSourceViewControllerName();

 private:
  std::weak_ptr<UINavigationController> myNavigationController_;
  std::string statusString_;
  std::shared_ptr<UIGestureRecognizer> gesture_;
};

}  // namespace kelvo
