#include "shell/base/ShellBaseRegistration.h"

#include "foundation/service/ServiceHooks.h"
#include "foundation/util/ImageViewForScrollView.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/login/LoginNavigationController.h"
#include "shell/base/pageforward/KXPageForwardBaseVC.h"
#include "shell/base/pageforward/KXPageForwardVCConfig.h"
#include "shell/base/titles/KXNaviView.h"

namespace kelvo {

void registerShellBase() {
  ImageViewForScrollView::install();
  BaseViewController::registerClass();
  BaseNavigationViewController::registerClass();
  KXPageForwardBaseVC::registerClass();
  KXPageForwardVCConfig::registerClass();
  LoginNavigationController::registerClass();
  KXNaviView::registerNib();
  ServiceHooks::setScreenNameReaders(&BaseViewController::getSourceViewControllerName,
                                     &BaseViewController::getCurrentViewControllerName);
}

}  // namespace kelvo
