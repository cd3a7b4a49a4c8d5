#include "settings/screen/profile/ModifyUserInfoViewController.h"

#include "account/model/User.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TitledInterface.h"

namespace kelvo {
namespace {

constexpr const char* kName = "ModifyUserInfoViewController";

}  // namespace

ModifyUserInfoViewController::ModifyUserInfoViewController() : BaseViewController(kName) {}

void ModifyUserInfoViewController::registerClass() {
  registerTitledInterface(kName, kTitle);
  ScreenTable::define<ModifyUserInfoViewController, BaseViewController>(kName)
      .property("currentUser", &ModifyUserInfoViewController::currentUser, &ModifyUserInfoViewController::setCurrentUser);
}

}  // namespace kelvo
