#include "shell/ShellRegistration.h"

#include "account/AccountRegistration.h"
#include "account/manager/UserDefaultHandler.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "kit/KitRegistration.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "shell/filter/FilterViewController.h"
#include "shell/finding/FindingViewController.h"
#include "shell/main/FeatureViewController.h"
#include "shell/main/QKControllerManager.h"
#include "shell/navigation/NavStudyKnowViewController.h"
#include "shell/navigation/NavTabBarViewController.h"
#include "shell/tabbar/MainTabBarController.h"

namespace kelvo {

void registerShell() {
  registerShellBase();
  registerKit();
  registerAccount();
  registerCaptureScreens();
  BaseViewController::setFirstVisitStore(&UserDefaultHandler::getIsFirstUserDefaultWithKey,
                                         &UserDefaultHandler::setIsFirstUserDefault);
  BaseViewController::setBackHomeAction([] { QKControllerManager::sharedManager()->popBackToHomePageView(); });
  MainTabBarController::registerClass();
  FeatureViewController::registerClass();
  NavTabBarViewController::registerClass();
  NavStudyKnowViewController::registerClass();
  FilterViewController::registerNib();
  FindingViewController::registerClass();
}

}  // namespace kelvo
