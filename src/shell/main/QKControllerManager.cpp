/*
 * Builds the main window and its controllers on first request and hands them out through one
 * lazily made shared instance. createMainWindow makes the tab bar the navigation root, pushes the
 * launch screen picked by firstScreen over it without animation, and only then points the
 * page-forward proxy at the navigation and tab bar controllers and loads the page-forward map.
 * firstScreen compares the feature version in the bundle's version list with the one kept in user
 * defaults. Going back to a tab first selects it on the tab bar, then pops the navigation stack.
 */
#include "shell/main/QKControllerManager.h"

#include <any>

#include "account/operating/KXOperatingResourceManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "shell/BundleValues.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/pageforward/KXPageForwardManager.h"
#include "shell/base/pageforward/KXPageForwardProxy.h"
#include "shell/main/FeatureViewController.h"
#include "shell/tabbar/MainTabBarController.h"

namespace kelvo {
namespace {

// Answers a null Value when the list is absent, unreadable, not a dictionary or lacks
// "feature_version"; otherwise the entry as stored, number or text.
Value bundleFeatureVersion() {
  const std::string path = Bundle::mainBundle()->pathForResource("checkAppVersionList", "plist");
  // An empty path means no such resource, so it is treated as a null list rather than read.
  auto list = path.empty() ? Result<Value>(Value()) : PropertyList::readFile(path);
  if (!list || !list->is_object() || !list->contains("feature_version")) return Value();
  return (*list)["feature_version"];
}

}  // namespace

namespace {

// Never destroyed: the window and the screens it holds live for the whole
// process, and ending them after the services they tell on leaving (other
// statics, gone by then) would reach freed memory.
std::shared_ptr<QKControllerManager>& managerSlot() {
  static auto* manager = new std::shared_ptr<QKControllerManager>();
  return *manager;
}

}  // namespace

// Created on first call; later calls share the same instance until resetForTesting empties the
// slot.
std::shared_ptr<QKControllerManager> QKControllerManager::sharedManager() {
  auto& manager = managerSlot();
  if (!manager) manager.reset(new QKControllerManager());
  return manager;
}

void QKControllerManager::resetForTesting() { managerSlot().reset(); }

std::shared_ptr<UIWindow> QKControllerManager::createMainWindow() {
  // A second call answers the window already built and leaves every controller as it is.
  if (mainWindow_) return mainWindow_;
  mainWindow_ = UIWindow::create(UIScreen::mainScreen()->bounds());
  rootTabBarController_ = std::make_shared<MainTabBarController>();
  mainNavigationController_ = BaseNavigationViewController::create(rootTabBarController_);
  // Pushed over the tab bar before the window shows, so the launch screen is what appears first;
  // with none, the tab bar shows directly.
  if (auto first = firstScreen()) mainNavigationController_->pushViewController(first, false);
  mainWindow_->setRootViewController(mainNavigationController_);
  mainWindow_->makeKeyAndVisible();

  // Set up after the window is visible, because the proxy needs both controllers to route
  // page-forward requests to.
  pageForwarProxy_ = std::make_shared<KXPageForwardProxy>();
  pageForwarProxy_->setPageNavigationController(mainNavigationController_);
  pageForwarProxy_->setPageTabBarController(rootTabBarController_);
  auto forward = KXPageForwardManager::sharedPageForwardManager();
  forward->setPageForwardDelegate(pageForwarProxy_);
  const std::string map = Bundle::mainBundle()->pathForResource("PageForwardMap", "plist");
  if (!map.empty()) forward->registerClassWithContentFile(map);
  return mainWindow_;
}

std::shared_ptr<UIViewController> QKControllerManager::firstScreen() {
  auto defaults = UserDefaults::standardUserDefaults();
  const Value listed = bundleFeatureVersion();
  // A missing key and a stored value that is not an integer both leave `stored` empty, which
  // counts as never shown.
  const auto stored = defaults->hasObjectForKey(kFeatureVersionKey)
                          ? integerFromNumberOrText(defaults->objectForKey(kFeatureVersionKey))
                          : std::nullopt;
  const auto version = integerFromNumberOrText(listed);
  // Stored 3 with bundle 4 shows the pages and records 4; stored 4 with bundle 4 is not newer and
  // falls to the advert; nothing stored shows the pages whatever the bundle holds.
  if (!stored || (version && *version > *stored)) {
    // The bundle value is stored as read, so text such as "5" stays text.
    if (!listed.is_null()) defaults->setObject(listed, kFeatureVersionKey);
    return std::make_shared<FeatureViewController>();
  }
  auto adverts = KXOperatingResourceManager::defaultManager();
  if (!adverts->hasFullScreenAd()) return nullptr;
  // The advert screen is built by its registered name and initializer, given the ad's image,
  // destination key and duration in that order.
  return ScreenTable::create("OperatingFullScreenAdViewController", "initWithImage:destinationKey:duration:",
                             {std::any(adverts->getFullScreenAdImage()), adverts->getFullScreenAdDestinationKey(),
                              adverts->getFullScreenAdDuration()});
}

void QKControllerManager::popBackToHomePageView() { backRootViewWithPage(-1, true); }

void QKControllerManager::backRootViewWithPage(std::int64_t pageID, bool animated) {
  if (!mainNavigationController_) return;
  // -1 keeps the current tab; any other id goes through gotoPage, so the selection runs the same
  // button action as a tap.
  if (pageID != -1 && rootTabBarController_) rootTabBarController_->gotoPage(pageID);
  mainNavigationController_->popToRootViewControllerAnimated(animated);
}

}  // namespace kelvo
