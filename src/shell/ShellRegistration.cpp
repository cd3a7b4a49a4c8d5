#include "shell/ShellRegistration.h"

#include "account/AccountRegistration.h"
#include "account/manager/UserDefaultHandler.h"
#include "kit/KitRegistration.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"

namespace kelvo {

void registerShell() {
  registerShellBase();
  registerKit();
  registerAccount();
  BaseViewController::setFirstVisitStore(&UserDefaultHandler::getIsFirstUserDefaultWithKey,
                                         &UserDefaultHandler::setIsFirstUserDefault);
}

}  // namespace kelvo
