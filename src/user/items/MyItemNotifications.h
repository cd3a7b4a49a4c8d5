// The notifications by which the my-items lists, rows and popups ask their
// screen to act, posted on the default centre with the item as the
// notification's object (a std::shared_ptr<BaseItem>) where there is one.
// The first name is spelled as the screens expect it.
#pragma once

#include <memory>

namespace kelvo {

class BaseItem;

// A row of either list was tapped: the screen shows the item's detail.
inline constexpr const char* kNotificationMyItemShowItemDetailView = "notififationMyItemShowItemDetailView";
// An entity row's share button was tapped: the screen opens its share panel.
inline constexpr const char* kNotificationMyItemShowShareView = "notificationMyItemShowShareView";

// A physical good's popup asks for the problem report (object: the item).
inline constexpr const char* kNotificationMyItemShowFeedbackView = "notificationMyItemShowFeedbackView";
// A virtual item's popup asks for the store's exchange notes (no object).
inline constexpr const char* kNotificationMyItemShowGetItemWaring = "notificationMyItemShowGetItemWaring";
// Around a change of the chat bubble in use (no object): the bubble rows
// freeze and the screen shows its waiting view until the second one.
inline constexpr const char* kNotificationBeforeBubbleChange = "notificationBeforeBubbleChange";
inline constexpr const char* kNotificationAfterBubbleChange = "notificationAfterBubbleChange";

// Posts `name` with `item` as its object.
void postMyItemNotification(const char* name, const std::shared_ptr<BaseItem>& item);

}  // namespace kelvo
