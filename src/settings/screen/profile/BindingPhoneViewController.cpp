#include "settings/screen/profile/BindingPhoneViewController.h"

#include "shell/base/ScreenTable.h"
#include "web/hybrid/TrustedWebOrigins.h"

namespace kelvo {
BindingPhoneViewController::BindingPhoneViewController()
    : WapBrowserViewController(TrustedWebOrigins::siteAddress(kPath), kTitle) {}

void BindingPhoneViewController::registerClass() {
  ScreenTable::define<BindingPhoneViewController, WapBrowserViewController>("BindingPhoneViewController");
}

}  // namespace kelvo
