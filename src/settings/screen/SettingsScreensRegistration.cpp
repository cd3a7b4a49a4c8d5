#include "settings/screen/SettingsScreensRegistration.h"

#include "settings/screen/agreement/UserAgreementSetting.h"
#include "settings/screen/agreement/UserAgreementViewController.h"
#include "settings/screen/about/AboutViewController.h"
#include "settings/screen/feedback/FeedbackViewController.h"
#include "settings/screen/form/CaptchaView.h"
#include "settings/screen/form/TextFieldKeyboardAdapter.h"
#include "settings/screen/help/HelpViewController.h"
#include "settings/screen/home/SettingViewController.h"
#include "settings/screen/imagemode/ImageModeSetViewController.h"
#include "settings/screen/login/LoginChooseViewController.h"
#include "settings/screen/login/LoginViewController.h"
#include "settings/screen/login/QuickLoginViewController.h"
#include "settings/screen/notification/NotificationSettingViewController.h"
#include "settings/screen/password/FindPasswordViewController.h"
#include "settings/screen/password/ResetPasswordViewController.h"
#include "settings/screen/profile/BindingPhoneViewController.h"
#include "settings/screen/profile/ChooseGradeViewController.h"
#include "settings/screen/profile/ModifyLocationViewController.h"
#include "settings/screen/profile/ModifyNameViewController.h"
#include "settings/screen/profile/ModifySchoolViewController.h"
#include "settings/screen/profile/ModifyUserInfoViewController.h"
#include "settings/screen/profile/BindingSinaViewController.h"
#include "settings/screen/recommend/RecommandViewController.h"
#include "settings/screen/register/NormalRegisterViewController.h"
#include "settings/screen/register/PhoneRegisterViewController.h"
#include "settings/screen/register/RegisterViewController.h"
#include "settings/screen/register/TalletRegisterViewController.h"
#include "settings/screen/share/QRcodeShareViewController.h"
#include "settings/screen/share/SoftwareShareViewController.h"

namespace kelvo {

void registerSettingsScreens() {
  CaptchaView::registerNib();
  LoginChooseViewController::registerClass();
  QuickLoginViewController::registerClass();
  LoginViewController::registerClass();
  FindPasswordViewController::registerClass();
  ResetPasswordViewController::registerClass();
  RecommandViewController::registerClass();
  BindingSinaViewController::registerClass();
  SoftwareShareViewController::registerClass();
  QRcodeShareViewController::registerClass();
  FeedbackViewController::registerClass();
  HelpViewController::registerClass();
  ModifyUserInfoViewController::registerClass();
  ModifyNameViewController::registerClass();
  ChooseGradeViewController::registerClass();
  ModifyLocationViewController::registerClass();
  ModifySchoolViewController::registerClass();
  BindingPhoneViewController::registerClass();
  UserAgreementViewController::registerClass();
  PhoneRegisterViewController::registerClass();
  TalletRegisterViewController::registerClass();
  NormalRegisterViewController::registerClass();
  RegisterViewController::registerClass();
  UserAgreementSetting::registerActions();
  TextFieldKeyboardAdapter::registerActions();
  NotificationSettingViewController::registerClass();
  ImageModeSetViewController::registerClass();
  AboutViewController::registerClass();
  SettingViewController::registerClass();
}

}  // namespace kelvo
