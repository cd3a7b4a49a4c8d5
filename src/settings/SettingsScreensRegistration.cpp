#include "settings/SettingsScreensRegistration.h"

#include "settings/login/LoginChooseViewController.h"
#include "settings/login/LoginViewController.h"
#include "settings/login/QuickLoginViewController.h"

namespace kelvo {

void registerSettingsScreens() {
  LoginChooseViewController::registerClass();
  QuickLoginViewController::registerClass();
  LoginViewController::registerClass();
}

}  // namespace kelvo
