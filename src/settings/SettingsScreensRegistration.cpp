#include "settings/SettingsScreensRegistration.h"

#include "settings/login/LoginChooseViewController.h"
#include "settings/login/LoginViewController.h"
#include "settings/login/QuickLoginViewController.h"
#include "settings/recommend/RecommandViewController.h"

namespace kelvo {

void registerSettingsScreens() {
  LoginChooseViewController::registerClass();
  QuickLoginViewController::registerClass();
  LoginViewController::registerClass();
  RecommandViewController::registerClass();
}

}  // namespace kelvo
