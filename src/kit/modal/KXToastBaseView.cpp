/*
 * Signs each toast view up for the remove-all notification when it is built, and drops that
 * sign-up when the view is destroyed.
 */
#include "kit/modal/KXToastBaseView.h"

#include "kit/modal/KXToast.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

KXToastBaseView::~KXToastBaseView() {
  // Removes every registration made under this view's address.
  NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this));
}

void KXToastBaseView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  NotificationCenter::defaultCenter()->addObserver(
      sharedFromThisAs<KXToastBaseView>(), &KXToastBaseView::handleNotification, RemoveAllToastNotificationName);
}

void KXToastBaseView::handleNotification(const Notification& /*notification*/) { removeFromSuperview(); }

}  // namespace kelvo
