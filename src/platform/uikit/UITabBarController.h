// Tabs: one child controller per tab, the selected one shown with the tab
// bar over its bottom. Held by std::shared_ptr; main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/uikit/UITabBar.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class UITabBarController;

// Held weakly. Optional methods with the platform's defaults.
class UITabBarControllerDelegate {
 public:
  virtual ~UITabBarControllerDelegate() = default;
  // tabBarController:shouldSelectViewController:.
  virtual bool tabBarControllerShouldSelectViewController(UITabBarController& tabBarController,
                                                          UIViewController& viewController) {
    (void)tabBarController;
    (void)viewController;
    return true;
  }
  // tabBarController:didSelectViewController:.
  virtual void tabBarControllerDidSelectViewController(UITabBarController& tabBarController,
                                                       UIViewController& viewController) {
    (void)tabBarController;
    (void)viewController;
  }
};

// Switching tabs on screen runs the appearance calls at once, in the
// platform's order (old will-disappear, new will-appear, old did-disappear,
// new did-appear). A tap on a tab asks the delegate first (shouldSelect) and
// tells it after (didSelect, also when the tab was already selected);
// selecting from code calls no delegate.
class UITabBarController : public UIViewController, public UITabBarDelegate {
 public:
  using Controllers = std::vector<std::shared_ptr<UIViewController>>;

  UITabBarController();
  ~UITabBarController() override;

  const Controllers& viewControllers() const { return tabs_; }
  // Keeps the selected index when it is still valid, else selects the first
  // tab (none for an empty list). Throws NSInvalidArgumentException for a
  // null or repeated controller.
  void setViewControllers(Controllers controllers, bool animated = false);

  // NSNotFound when there are no tabs.
  std::size_t selectedIndex() const { return selectedIndex_; }
  // An index out of range is ignored.
  void setSelectedIndex(std::size_t index);
  std::shared_ptr<UIViewController> selectedViewController() const;
  // A controller that is not one of the tabs is ignored.
  void setSelectedViewController(const std::shared_ptr<UIViewController>& controller);

  std::shared_ptr<UITabBarControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UITabBarControllerDelegate>& delegate) { delegate_ = delegate; }

  // The bar, with an item per tab (each tab's tabBarItem). Hide it with its
  // own hidden flag.
  const std::shared_ptr<UITabBar>& tabBar() const { return tabBar_; }

  // A tap on a tab: asks the delegate, switches, tells the delegate.
  void tabBarDidSelectItem(UITabBar& bar, UITabBarItem& item) override;

 protected:
  void loadView() override;
  std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance() const override;
  void willForwardAppearance(bool appearing) override;

 private:
  void select(std::size_t index);
  void installSelectedView();
  void syncBar();

  Controllers tabs_;
  std::size_t selectedIndex_;
  std::weak_ptr<UITabBarControllerDelegate> delegate_;
  std::shared_ptr<UITabBar> tabBar_;
};

}  // namespace kelvo
