#include "kit/KitRegistration.h"

#include "foundation/service/ServiceHooks.h"
#include "kit/KXToast.h"
#include "kit/KXUpdateAlertContentViewController.h"

namespace kelvo {

void registerKit() {
  ServiceHooks::setToastPresenter(&KXToast::makeToast);
  KXUpdateAlertContentViewController::registerNib();
}

}  // namespace kelvo
