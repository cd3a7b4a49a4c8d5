#include "settings/screen/login/LoginChooseViewController.h"

#include "settings/screen/login/LoginInterface.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {

LoginChooseViewController::LoginChooseViewController() : BaseViewController("LoginChooseViewController") {}

void LoginChooseViewController::registerClass() {
  registerLoginInterface<LoginChooseViewController>("LoginChooseViewController", kTitle);
  ScreenTable::define<LoginChooseViewController, BaseViewController>("LoginChooseViewController");
}

}  // namespace kelvo
