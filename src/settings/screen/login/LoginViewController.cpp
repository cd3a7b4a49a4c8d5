#include "settings/screen/login/LoginViewController.h"

#include "settings/screen/login/LoginInterface.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {

LoginViewController::LoginViewController() : BaseViewController("LoginViewController") {}

void LoginViewController::registerClass() {
  registerLoginInterface<LoginViewController>("LoginViewController", kTitle);
  ScreenTable::define<LoginViewController, BaseViewController>("LoginViewController");
}

}  // namespace kelvo
