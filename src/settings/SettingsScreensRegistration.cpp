#include "settings/SettingsScreensRegistration.h"

#include "settings/feedback/FeedbackViewController.h"
#include "settings/help/HelpViewController.h"
#include "settings/login/LoginChooseViewController.h"
#include "settings/login/LoginViewController.h"
#include "settings/login/QuickLoginViewController.h"
#include "settings/profile/BindingPhoneViewController.h"
#include "settings/profile/ModifyUserInfoViewController.h"
#include "settings/recommend/RecommandViewController.h"
#include "settings/share/QRcodeShareViewController.h"
#include "settings/share/SoftwareShareViewController.h"

namespace kelvo {

void registerSettingsScreens() {
  LoginChooseViewController::registerClass();
  QuickLoginViewController::registerClass();
  LoginViewController::registerClass();
  RecommandViewController::registerClass();
  SoftwareShareViewController::registerClass();
  QRcodeShareViewController::registerClass();
  FeedbackViewController::registerClass();
  HelpViewController::registerClass();
  ModifyUserInfoViewController::registerClass();
  BindingPhoneViewController::registerClass();
}

}  // namespace kelvo
