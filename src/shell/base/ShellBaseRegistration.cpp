#include "shell/base/ShellBaseRegistration.h"

#include "foundation/service/ServiceHooks.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

void registerShellBase() {
  BaseViewController::registerClass();
  BaseNavigationViewController::registerClass();
  ServiceHooks::setScreenNameReaders(&BaseViewController::getSourceViewControllerName,
                                     &BaseViewController::getCurrentViewControllerName);
}

}  // namespace kelvo
