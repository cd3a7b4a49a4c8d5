/*
 * Packs a notification name and an item into one Notification and posts it on the default centre;
 * a null item gives a null object.
 */
#include "user/items/MyItemNotifications.h"

#include "platform/foundation/NotificationCenter.h"
#include "user/model/BaseItem.h"

namespace kelvo {

void postMyItemNotification(const char* name, const std::shared_ptr<BaseItem>& item) {
  Notification notification;
  notification.name = name;
  notification.object = item;
  NotificationCenter::defaultCenter()->post(notification);
}

}  // namespace kelvo
