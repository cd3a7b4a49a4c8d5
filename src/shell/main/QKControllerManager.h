// Builds and owns the application's main window: the tab bar inside the
// main navigation controller, the first screen pushed over it at launch
// (the feature pages after an upgrade, or the launch advert), and the
// page-forward proxy with the registry loaded from the bundle list
// "PageForwardMap". Every other part reaches the main navigation
// controller, the tab bar and the way back to a tab through it. One
// process-wide instance (sharedManager), kept for the process; main thread.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvo {

class BaseNavigationViewController;
class KXPageForwardProxy;
class MainTabBarController;
class UIViewController;
class UIWindow;

class QKControllerManager {
 public:
  // The user-defaults key of the feature version whose pages were shown.
  static constexpr const char* kFeatureVersionKey = "FeatureVersion";

  static std::shared_ptr<QKControllerManager> sharedManager();
  // A new manager in its place, with nothing built yet: the old one's window
  // and screens go once no one else holds them. For tests, which launch the
  // application more than once in a process.
  static void resetForTesting();

  // Builds everything and answers the window, key and visible. Once.
  std::shared_ptr<UIWindow> createMainWindow();

  // Back to the tab bar with animation, the selected tab kept.
  void popBackToHomePageView();
  // Selects the tab with `pageID` (unless -1), then pops the main
  // navigation controller to its root.
  void backRootViewWithPage(std::int64_t pageID, bool animated);

  const std::shared_ptr<UIWindow>& mainWindow() const { return mainWindow_; }
  const std::shared_ptr<BaseNavigationViewController>& mainNavigationController() const {
    return mainNavigationController_;
  }
  const std::shared_ptr<MainTabBarController>& rootTabBarController() const { return rootTabBarController_; }
  const std::shared_ptr<KXPageForwardProxy>& pageForwarProxy() const { return pageForwarProxy_; }

 private:
  QKControllerManager() = default;
  // The feature pages when the bundle's feature version is new (recording
  // it), else the launch advert when one is ready, else none.
  std::shared_ptr<UIViewController> firstScreen();

  std::shared_ptr<UIWindow> mainWindow_;
  std::shared_ptr<BaseNavigationViewController> mainNavigationController_;
  std::shared_ptr<MainTabBarController> rootTabBarController_;
  std::shared_ptr<KXPageForwardProxy> pageForwarProxy_;
};

}  // namespace kelvo
