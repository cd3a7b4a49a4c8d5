// A stack of screens with a navigation bar: the top one shows, and push,
// pop and swipe back change it with the platform's appearance and delegate
// calls. Held by std::shared_ptr; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class UIGestureRecognizer;
class UIGestureRecognizerDelegate;
class UINavigationController;
class UIScreenEdgePanGestureRecognizer;
class UIViewControllerTransition;

// Held weakly. Optional methods.
class UINavigationControllerDelegate {
 public:
  virtual ~UINavigationControllerDelegate() = default;
  // navigationController:willShowViewController:animated:.
  virtual void navigationControllerWillShowViewController(UINavigationController& navigationController,
                                                          UIViewController& viewController, bool animated) {
    (void)navigationController;
    (void)viewController;
    (void)animated;
  }
  // navigationController:didShowViewController:animated:.
  virtual void navigationControllerDidShowViewController(UINavigationController& navigationController,
                                                         UIViewController& viewController, bool animated) {
    (void)navigationController;
    (void)viewController;
    (void)animated;
  }
};

// The top controller's view fills the controller's view; the bar lies over
// its top, below the status bar. Push, pop, pop to a screen or to the root,
// and replacing the stack run the appearance calls in the platform's order
// (see UIViewController) when the controller is on screen, with the
// delegate's will-show after the will-calls and did-show after the
// did-calls; animated changes end kTransitionDuration later on the run
// loop's clock, others at once. A change still under way is finished before
// the next one starts. Off screen, the stack changes without appearance or
// delegate calls.
//
// Swipe back: the interactive pop gesture recogniser (a left-edge pan on
// the controller's view) pops the top screen as soon as it begins (through
// popViewControllerAnimated, so a subclass sees it) and leaves the
// transition open while the finger moves: the top screen has had its
// will-disappear and the one below its will-appear. When the finger lifts
// past half the width (or flicks right), the pop completes after the rest
// of the animation (did-calls, did-show). Otherwise it is cancelled: the
// screen below gets will- and did-disappear, then the top screen will- and
// did-appear, it is back on the stack, and no did-show is sent. By default
// the gesture begins only with more than one screen and no change under
// way; a client delegate replaces that rule.
class UINavigationController : public UIViewController, public UINavigationBarDelegate {
 public:
  using Controllers = std::vector<std::shared_ptr<UIViewController>>;

  static constexpr double kTransitionDuration = 0.35;

  UINavigationController();
  ~UINavigationController() override;

  // initWithRootViewController:.
  static std::shared_ptr<UINavigationController> create(const std::shared_ptr<UIViewController>& root);
  // For subclasses made with std::make_shared: the stack becomes {root}.
  void initWithRootViewController(const std::shared_ptr<UIViewController>& root);

  // Bottom to top.
  const Controllers& viewControllers() const { return stack_; }
  // Throws NSInvalidArgumentException for a null or repeated controller or
  // a navigation controller in the list.
  virtual void setViewControllers(Controllers controllers, bool animated = false);
  std::shared_ptr<UIViewController> topViewController() const;
  // What a presented controller covers it with, else the top controller.
  std::shared_ptr<UIViewController> visibleViewController() const;

  // Throws NSInvalidArgumentException for null, a controller already on the
  // stack, or a navigation controller.
  virtual void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
  // The popped controller; null (and nothing happens) with one or none.
  virtual std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
  // The popped controllers, bottom to top. Throws
  // NSInternalInconsistencyException when `controller` is not on the stack.
  virtual Controllers popToViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
  virtual Controllers popToRootViewControllerAnimated(bool animated);

  std::shared_ptr<UINavigationControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UINavigationControllerDelegate>& delegate) { delegate_ = delegate; }

  // The bar. Two ways to hide it, as clients distinguish them: the
  // controller's navigationBarHidden property (which also hides the bar's
  // view), or the bar view's own hidden flag, which leaves the property as
  // it is.
  const std::shared_ptr<UINavigationBar>& navigationBar() const { return navigationBar_; }
  bool isNavigationBarHidden() const { return navigationBarHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);

  // The swipe-back recogniser (enabled by default); see above.
  std::shared_ptr<UIGestureRecognizer> interactivePopGestureRecognizer() const;
  // Whether a push, pop or swipe back is under way.
  bool isTransitioning() const;

  // The back button asks this: the top controller is popped (animated).
  bool navigationBarShouldPopItem(UINavigationBar& bar, UINavigationItem& item) override;

 protected:
  // The view, with the bar; the top controller's view goes in when it is
  // shown.
  void loadView() override;
  std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance() const override;
  void willForwardAppearance(bool appearing) override;

 private:
  // Shows the (new) top controller in place of `from`: `arriving` were
  // added as children (they hear didMoveToParentViewController at the end),
  // `leaving` were taken off the stack (they leave their parent at the
  // end). Interactive transitions wait for the gesture to end them.
  void startTransition(const std::shared_ptr<UIViewController>& from, bool animated, bool interactive,
                       Controllers arriving, Controllers leaving);
  void finishTransition();
  void installTopView();
  void syncBar();
  void updateBottomBar();
  void handlePopGesture(UIGestureRecognizer& recognizer);
  void checkPushable(const std::shared_ptr<UIViewController>& controller) const;

  Controllers stack_;
  std::weak_ptr<UINavigationControllerDelegate> delegate_;
  std::shared_ptr<UINavigationBar> navigationBar_;
  std::shared_ptr<UIScreenEdgePanGestureRecognizer> popGesture_;
  std::shared_ptr<UIGestureRecognizerDelegate> popGestureDelegate_;
  std::shared_ptr<UIViewControllerTransition> transition_;
  // The swipe back under way: the screen being popped and the one below.
  std::weak_ptr<UIViewController> interactiveFrom_;
  std::weak_ptr<UIViewController> interactiveTo_;
  bool interactive_ = false;
  bool popInteractively_ = false;
  bool navigationBarHidden_ = false;
  bool bottomBarHiddenByStack_ = false;
};

}  // namespace kelvo
