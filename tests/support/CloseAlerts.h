// Closes the alerts a test left open, newest first, for the teardown of a
// fixture whose tests open them (the kit's alerts and the system's). Follow
// it with settleMainQueue() so that their fading ends with the test.
#pragma once

#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "platform/uikit/UIAlertView.h"

namespace kelvo::testing {

inline void closeOpenAlerts() {
  while (auto alert = KXAlertViewManager::shareManager()->keyAlertView()) {
    KXAlertViewManager::shareManager()->dismissAlertView(alert);
  }
  for (const auto& alert : UIAlertView::visibleAlertViews()) alert->dismissWithClickedButtonIndex(0, false);
}

}  // namespace kelvo::testing
