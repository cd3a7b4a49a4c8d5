// The notifications by which the my-items lists ask their screen to act,
// posted on the default centre with the item as the notification's object
// (a std::shared_ptr<BaseItem>). The first name is spelled as the screens
// expect it.
#pragma once

#include <memory>

namespace kelvo {

class BaseItem;

// A row of either list was tapped: the screen shows the item's detail.
inline constexpr const char* kNotificationMyItemShowItemDetailView = "notififationMyItemShowItemDetailView";
// An entity row's share button was tapped: the screen opens its share panel.
inline constexpr const char* kNotificationMyItemShowShareView = "notificationMyItemShowShareView";

// Posts `name` with `item` as its object.
void postMyItemNotification(const char* name, const std::shared_ptr<BaseItem>& item);

}  // namespace kelvo
