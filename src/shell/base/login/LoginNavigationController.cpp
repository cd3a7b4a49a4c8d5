#include "shell/base/login/LoginNavigationController.h"

#include "platform/foundation/UserDefaults.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"

namespace kelvo {

LoginNavigationController::LoginNavigationController() = default;

void LoginNavigationController::registerClass() {
  ScreenTable::define<LoginNavigationController, BaseNavigationViewController>("LoginNavigationController")
      .initializer(ScreenTable::kInit, [] { return initAccordingToLoginRecord(); })
      .initializer("initAccordingToLoginRecord", [] { return initAccordingToLoginRecord(); })
      .initializer("initAccordingToLoginRecordWithKey:",
                   [](std::string key) { return initAccordingToLoginRecordWithKey(std::move(key)); })
      .initializer(ScreenTable::kInitWithNibName, [] { return std::make_shared<LoginNavigationController>(); });
}

std::string LoginNavigationController::firstScreenName() {
  auto defaults = UserDefaults::standardUserDefaults();
  const bool quick = defaults->hasObjectForKey(kLoginUserAutoID);
  const bool account = defaults->hasObjectForKey(kLoginUserID);
  if (quick && account) return "LoginChooseViewController";
  if (quick) return "QuickLoginViewController";
  return "LoginViewController";
}

std::shared_ptr<LoginNavigationController> LoginNavigationController::initAccordingToLoginRecord() {
  auto controller = std::make_shared<LoginNavigationController>();
  if (auto first = ScreenTable::create(firstScreenName(), ScreenTable::kInitWithNibName)) {
    controller->initWithRootViewController(first);
    if (auto screen = std::dynamic_pointer_cast<BaseViewController>(first)) screen->setMyNavigationController(controller);
  }
  controller->setNavigationBarHidden(true);
  return controller;
}

std::shared_ptr<LoginNavigationController> LoginNavigationController::initAccordingToLoginRecordWithKey(
    std::string key) {
  auto controller = initAccordingToLoginRecord();
  controller->setKey(std::move(key));
  return controller;
}

void LoginNavigationController::viewDidLoad() {
  BaseNavigationViewController::viewDidLoad();
  setNavigationBarHidden(true);
}

void LoginNavigationController::dismiss() { dismissViewControllerAnimated(true); }

void LoginNavigationController::dismissViewControllerAnimated(bool animated, Completion completion) {
  if (auto delegate = loginNavigationDelegate_.lock()) {
    delegate->loginNavigationControllerWillDismiss(*this);
    delegate->loginNavigationControllerWillDismiss(*this, key_);
  }
  BaseNavigationViewController::dismissViewControllerAnimated(animated, std::move(completion));
}

}  // namespace kelvo
