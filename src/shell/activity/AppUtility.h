// Readings of the application badge and of push payloads shared by the push
// handler and the activity tips watcher. Values of unexpected types are read
// with the platform's conversions: text "3" is 3, anything unreadable 0; a
// payload part that is not a dictionary counts as absent. Class operations
// only; main thread.
#pragma once

#include <cstdint>

#include "platform/foundation/Value.h"

namespace kelvo {

struct Notification;

class AppUtility {
 public:
  AppUtility() = delete;

  static std::int64_t getCurrentBadgeNumber();
  static void setCurrentBadgeNumber(std::int64_t number);

  // The payload's "aps" → "badge" as an integer; 0 when either is absent.
  static std::int64_t badgeNumberOfPayload(const Value& payload);
  // The payload's "messageType" as an integer; 0 when absent.
  static std::int64_t messageTypeOfPayload(const Value& payload);

  // The same read from a notification's user information.
  static std::int64_t getBadgeNumberForRemoteNotification(const Notification& notification);
  static std::int64_t getMesssageTypeForRemoteNotification(const Notification& notification);

  // The badge left after a push that takes `pushBadge` off `current`:
  // never below 0; a push count below 0 takes nothing off.
  static std::int64_t badgeAfterPush(std::int64_t current, std::int64_t pushBadge);
};

}  // namespace kelvo
