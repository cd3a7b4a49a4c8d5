#include "kit/KitRegistration.h"

#include <cstdint>
#include <string>

#include "foundation/service/ServiceHooks.h"
#include "kit/image/ImagePreView.h"
#include "kit/modal/KXToast.h"
#include "kit/modal/KXUpdateAlertContentViewController.h"

namespace kelvo {

void registerKit() {
  ServiceHooks::setToastPresenter(
      [](const std::string& text, std::int64_t duration) { KXToast::makeToast(text, duration); });
  KXUpdateAlertContentViewController::registerNib();
  ImagePreView::registerNib();
}

}  // namespace kelvo
