// The rows of the notification settings screen, read from the bundle list
// "NotificationSettingTitles" through the mapper: one section holds its
// switch rows. Plain values held by std::shared_ptr; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/KVCObject.h"

namespace kelvo {

class NotifySwitchInfo : public KVCObject {
 public:
  std::string title;
  // The settings screen's property that holds the switch.
  std::string switchKey;
  // Event ids logged when the switch is turned on or off.
  std::string onEventId;
  std::string offEventId;

  // Switching logs an event exactly when both event ids are present.
  bool needLogEvent() const { return !onEventId.empty() && !offEventId.empty(); }
};

class NotifySettingInfo : public KVCObject {
 public:
  // Registers both classes with the class registry, once.
  static void registerClasses();

  std::vector<std::shared_ptr<NotifySwitchInfo>> notifySwitchInfos;
};

}  // namespace kelvo
