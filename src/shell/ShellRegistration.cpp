#include "shell/ShellRegistration.h"

#include "account/AccountRegistration.h"
#include "account/manager/UserDefaultHandler.h"
#include "capture/camera/CameraRegistration.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "kit/KitRegistration.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "shell/filter/FilterViewController.h"
#include "shell/hall/LoadMoreTableView.h"
#include "shell/hall/MainContainerViewController.h"
#include "shell/home/HomePageViewController.h"
#include "shell/finding/FindingViewController.h"
#include "shell/main/FeatureViewController.h"
#include "shell/main/QKControllerManager.h"
#include "shell/navigation/NavStudyKnowViewController.h"
#include "shell/navigation/NavTabBarViewController.h"
#include "shell/tabbar/MainTabBarController.h"
#include "web/hybrid/KXHybridViewController.h"
#include "web/hybrid/WebRegistration.h"

namespace kelvo {

void registerShell() {
  registerShellBase();
  registerKit();
  registerAccount();
  registerCaptureScreens();
  registerCamera();
  BaseViewController::setFirstVisitStore(&UserDefaultHandler::getIsFirstUserDefaultWithKey,
                                         &UserDefaultHandler::setIsFirstUserDefault);
  BaseViewController::setBackHomeAction([] { QKControllerManager::sharedManager()->popBackToHomePageView(); });
  MainTabBarController::registerClass();
  FeatureViewController::registerClass();
  NavTabBarViewController::registerClass();
  NavStudyKnowViewController::registerClass();
  FilterViewController::registerNib();
  MainContainerViewController::registerClass();
  LoadMoreTableView::registerActions();
  registerWeb();
  // Hybrid pages open native screens through the shell's navigation.
  KXHybridViewController::setNavigation({
      [] { return std::static_pointer_cast<UINavigationController>(QKControllerManager::sharedManager()->mainNavigationController()); },
      [](const std::string& className) -> std::shared_ptr<UIViewController> {
        auto tabs = QKControllerManager::sharedManager()->rootTabBarController();
        return tabs ? tabs->getTabViewControllerByName(className) : nullptr;
      },
      [](const std::string& className) -> std::int64_t {
        auto tabs = QKControllerManager::sharedManager()->rootTabBarController();
        return tabs ? tabs->pageIDWithControllerName(className) : -1;
      },
      [](std::int64_t pageId, bool animated) { QKControllerManager::sharedManager()->backRootViewWithPage(pageId, animated); },
      [] { return QKControllerManager::sharedManager()->rootTabBarController() != nullptr; },
  });
  HomePageViewController::registerClass();
  FindingViewController::registerClass();
}

}  // namespace kelvo
