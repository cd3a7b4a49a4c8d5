#include "shell/ShellRegistration.h"

#include "account/AccountRegistration.h"
#include "foundation/service/ServiceHooks.h"
#include "kit/KitRegistration.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

void registerShell() {
  registerKit();
  registerAccount();
  ServiceHooks::setScreenNameReaders(&BaseViewController::getSourceViewControllerName,
                                     &BaseViewController::getCurrentViewControllerName);
}

}  // namespace kelvo
