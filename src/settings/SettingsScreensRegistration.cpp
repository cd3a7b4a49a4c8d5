#include "settings/SettingsScreensRegistration.h"

#include "settings/login/LoginChooseViewController.h"
#include "settings/login/LoginViewController.h"
#include "settings/login/QuickLoginViewController.h"
#include "settings/recommend/RecommandViewController.h"
#include "settings/share/SoftwareShareViewController.h"

namespace kelvo {

void registerSettingsScreens() {
  LoginChooseViewController::registerClass();
  QuickLoginViewController::registerClass();
  LoginViewController::registerClass();
  RecommandViewController::registerClass();
  SoftwareShareViewController::registerClass();
}

}  // namespace kelvo
