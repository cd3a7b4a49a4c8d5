#include "kit/KitRegistration.h"

#include <cstdint>
#include <string>

#include "foundation/service/ServiceHooks.h"
#include "kit/control/KXSimpleTextSpaceView.h"
#include "kit/image/ImagePreView.h"
#include "kit/input/KXInputViewKeyboardAdapter.h"
#include "kit/input/LimitInput.h"
#include "kit/input/UITextView70To704BugReslover.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "kit/modal/KXUpdateAlertContentViewController.h"
#include "kit/view/FirstLoadView.h"

namespace kelvo {

void registerKit() {
  ServiceHooks::setToastPresenter(
      [](const std::string& text, std::int64_t duration) { KXToast::makeToast(text, duration); });
  KXUpdateAlertContentViewController::registerNib();
  KXSimpleTextSpaceView::registerNib();
  ImagePreView::registerNib();
  KXActionSheet::registerActions();
  KXInputViewKeyboardAdapter::registerActions();
  KXAlertView::registerActions();
  KXLoadingView::registerActions();
  FirstLoadView::registerActions();
  // The two watchers of every text view of the application.
  LimitInput::sharedInstance();
  UITextView70To704BugReslover::sharedInstance();
}

}  // namespace kelvo
