#include "settings/screen/login/QuickLoginViewController.h"

#include "settings/screen/login/LoginInterface.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {

QuickLoginViewController::QuickLoginViewController() : BaseViewController("QuickLoginViewController") {}

void QuickLoginViewController::registerClass() {
  registerLoginInterface<QuickLoginViewController>("QuickLoginViewController", kTitle);
  ScreenTable::define<QuickLoginViewController, BaseViewController>("QuickLoginViewController");
}

}  // namespace kelvo
