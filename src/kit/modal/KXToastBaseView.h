// The visible part of a toast: a coloured rectangle holding the text label.
// While it lives it observes the remove-all notification
// (RemoveAllToastNotificationName), on which it leaves its window at once.
// Held by its window and by the toast's pending animations. Main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

struct Notification;

class KXToastBaseView : public UIView {
 public:
  static std::shared_ptr<KXToastBaseView> create(CGRect frame) { return make<KXToastBaseView>(frame); }

  // Stops observing.
  ~KXToastBaseView() override;

  // The remove-all notification: removes this view from its superview.
  void handleNotification(const Notification& notification);

 protected:
  // Starts observing the remove-all notification.
  void initWithFrame(CGRect frame) override;
};

}  // namespace kelvo
