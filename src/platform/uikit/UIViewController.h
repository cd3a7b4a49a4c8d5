// A screen: its root view, made once on first access, and the appearance
// calls it hears from whatever shows it (a window, a navigation or tab bar
// controller, a presentation). A parent holds its children, a presenter what
// it presents, a window its root; the links up are weak. Made with
// std::make_shared (the nib name is the constructor's argument); main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIResponder.h"

namespace kelvo {

class UINavigationController;
class UINavigationItem;
class UITabBarController;
class UITabBarItem;
class UIView;
class UIViewControllerTransition;

// How a presented controller covers its presenter. The styles that leave
// the presenter on screen (OverFullScreen, OverCurrentContext, Custom) give
// the presenter no appearance calls; the others cover it, and its view
// leaves the window until the dismissal. On the phone the sheet styles
// cover the whole screen; the current-context styles behave as their
// full-screen counterparts here.
enum class UIModalPresentationStyle {
  FullScreen = 0,
  PageSheet = 1,
  FormSheet = 2,
  CurrentContext = 3,
  Custom = 4,
  OverFullScreen = 5,
  OverCurrentContext = 6,
};

enum class UIModalTransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };

// The view: loadView (the interface file when there is one), then
// viewDidLoad, once. Appearance calls go in the platform's order: the one
// going away's will-call, the one coming in's will-call, then (after the
// transition's time on the run loop's clock when animated, at once
// otherwise) the one going away's did-call and the one coming in's did-call.
// A container gets its own call first and passes it on to the children it
// shows.
class UIViewController : public UIResponder {
 public:
  using Completion = std::function<void()>;

  // Where the controller stands in its appearance calls.
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

  // The time of an animated presentation or dismissal.
  static constexpr double kPresentationDuration = 0.4;

  // Registers the class with the class registry and declares its hookable
  // methods: the five view life-cycle calls (viewDidLoad, viewWillAppear:,
  // viewDidAppear:, viewWillDisappear:, viewDidDisappear:) and a table's row
  // selection reaching its delegate (tableView:didSelectRowAtIndexPath:).
  // Once per process; any later call does nothing.
  static void registerClass();

  // initWithNibName:bundle:. An empty name: the interface file registered
  // under the class's registered name, if any, else a plain view.
  explicit UIViewController(std::string nibName = {});
  ~UIViewController() override;

  // ---- View ----
  // Loads the view on first access: loadView, then viewDidLoad, once. Null
  // only when an overridden loadView set no view.
  const std::shared_ptr<UIView>& view();
  // The view when loaded; null otherwise. Never loads.
  const std::shared_ptr<UIView>& viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return view_ != nullptr; }
  void loadViewIfNeeded();
  // The view outlet an interface file's builder fills. Requires: this
  // controller is held by a std::shared_ptr.
  void setView(std::shared_ptr<UIView> view);
  const std::string& nibName() const { return nibName_; }
  // Override points. The default loadView loads the interface file (throws
  // NSInternalInconsistencyException when none is registered under the name,
  // or when its builder did not set the view) or makes a plain view of the
  // screen's bounds that follows its superview's size.
  virtual void loadView();
  virtual void viewDidLoad() {}

  // ---- Appearance ----
  virtual void viewWillAppear(bool animated) { (void)animated; }
  virtual void viewDidAppear(bool animated) { (void)animated; }
  virtual void viewWillDisappear(bool animated) { (void)animated; }
  virtual void viewDidDisappear(bool animated) { (void)animated; }
  // For containers: starts an appearance change (the will-call, loading the
  // view first when appearing) and passes it to the children shown; ignored
  // when the controller is already appearing / disappearing that way. A
  // change in the other direction reverses one under way.
  void beginAppearanceTransition(bool isAppearing, bool animated);
  // Ends the change under way with its did-call, then the children's.
  void endAppearanceTransition();
  Appearance appearance() const { return appearance_; }

  // Called with every live controller of the application's windows after a
  // memory warning (see UIApplication).
  virtual void didReceiveMemoryWarning() {}

  // ---- Title and bar items ----
  const std::string& title() const { return title_; }
  // Also the title of the navigation item and of the tab bar item.
  virtual void setTitle(std::string title);
  // Made on first use, titled with the controller's title.
  std::shared_ptr<UINavigationItem> navigationItem();
  std::shared_ptr<UITabBarItem> tabBarItem();
  void setTabBarItem(std::shared_ptr<UITabBarItem> item);
  // The tab bar hides while this controller is on a navigation stack inside
  // a tab bar controller.
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

  // ---- Children ----
  std::shared_ptr<UIViewController> parentViewController() const { return parent_.lock(); }
  const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return children_; }
  // Calls the child's willMoveToParentViewController(this) (moving it from
  // an earlier parent first); the caller calls didMoveToParentViewController.
  void addChildViewController(const std::shared_ptr<UIViewController>& child);
  // Calls didMoveToParentViewController(null) afterwards; the caller calls
  // willMoveToParentViewController(null) before.
  void removeFromParentViewController();
  virtual void willMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) { (void)parent; }
  virtual void didMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) { (void)parent; }
  // The nearest navigation / tab bar controller among the ancestors; null
  // when none.
  std::shared_ptr<UINavigationController> navigationController() const;
  std::shared_ptr<UITabBarController> tabBarController() const;

  // ---- Presentation ----
  // Presents `controller` over the topmost container of this controller
  // (the presenting controller): its view goes on top in the window, the
  // appearance calls run, and `completion` runs after the did-calls
  // (kPresentationDuration later when animated). Presenting a controller
  // that already has a parent or is presented throws
  // NSInvalidArgumentException. Like the platform, it only warns (on
  // stderr) and does nothing when the presenter is already presenting or
  // its view is not in a window. A change still under way is finished first.
  virtual void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                     Completion completion = nullptr);
  // Dismisses what this controller presents, or, when it presents nothing,
  // the presentation it is part of; with a chain of presentations, all of
  // them above the presenting controller go (only the top one gets calls).
  // `completion` runs after the did-calls. Nothing happens (and completion
  // does not run) when nothing is presented.
  virtual void dismissViewControllerAnimated(bool animated, Completion completion = nullptr);
  // The controller presented by this controller's topmost container; null
  // when none.
  std::shared_ptr<UIViewController> presentedViewController() const;
  // The controller that presented this one (or its topmost container).
  std::shared_ptr<UIViewController> presentingViewController() const;
  UIModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
  void setModalPresentationStyle(UIModalPresentationStyle style) { presentationStyle_ = style; }
  // Whether presenting this controller takes its presenter off the screen
  // (see UIModalPresentationStyle).
  bool presentationCoversPresenter() const;
  UIModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
  void setModalTransitionStyle(UIModalTransitionStyle style) { transitionStyle_ = style; }

  // The view's superview when it is in one (the window for a root), else
  // the presenting controller, else the parent.
  std::shared_ptr<UIResponder> nextResponder() const override;

 protected:
  // The children that get this controller's appearance calls. The default:
  // the children whose views are inside this controller's view.
  virtual std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance() const;
  // Called in beginAppearanceTransition after this controller's will-call
  // and before the children's; containers put the shown child's view in
  // place here.
  virtual void willForwardAppearance(bool appearing) { (void)appearing; }

  std::shared_ptr<UIViewController> selfController() { return sharedFromThisAs<UIViewController>(); }

 private:
  static constexpr const char* kClassName = "UIViewController";
  // Runs `body`, one appearance call, as a reporting method of the hook
  // registry (the animated flag its argument).
  template <typename Body>
  void reportAppearanceCall(const char* selector, bool animated, Body&& body);
  // This controller or its topmost ancestor.
  std::shared_ptr<UIViewController> topmostAncestor() const;
  void dismissPresented(bool animated, Completion completion);
  void finishPresentationTransitions();

  std::string nibName_;
  std::string title_;
  std::shared_ptr<UIView> view_;
  std::shared_ptr<UINavigationItem> navigationItem_;
  std::shared_ptr<UITabBarItem> tabBarItem_;
  std::weak_ptr<UIViewController> parent_;
  std::vector<std::shared_ptr<UIViewController>> children_;
  std::shared_ptr<UIViewController> presented_;
  std::weak_ptr<UIViewController> presenting_;
  // On a presenting controller: the presentation or dismissal under way, and
  // where its own view was before a covering presentation took it out.
  std::shared_ptr<UIViewControllerTransition> presentationTransition_;
  std::weak_ptr<UIView> viewHostWhilePresenting_;
  UIModalPresentationStyle presentationStyle_ = UIModalPresentationStyle::FullScreen;
  UIModalTransitionStyle transitionStyle_ = UIModalTransitionStyle::CoverVertical;
  Appearance appearance_ = Appearance::Disappeared;
  bool appearanceAnimated_ = false;
  bool loadingView_ = false;
  bool hidesBottomBarWhenPushed_ = false;
};

}  // namespace kelvo
