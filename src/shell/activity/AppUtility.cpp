#include "shell/activity/AppUtility.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ValueConversion.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {

const Value* member(const Value& dictionary, const char* key) {
  if (!dictionary.is_object()) return nullptr;
  const auto found = dictionary.find(key);
  return found == dictionary.end() ? nullptr : &*found;
}

}  // namespace

std::int64_t AppUtility::getCurrentBadgeNumber() {
  return UIApplication::sharedApplication()->applicationIconBadgeNumber();
}

void AppUtility::setCurrentBadgeNumber(std::int64_t number) {
  UIApplication::sharedApplication()->setApplicationIconBadgeNumber(number);
}

std::int64_t AppUtility::badgeNumberOfPayload(const Value& payload) {
  const Value* aps = member(payload, "aps");
  const Value* badge = aps ? member(*aps, "badge") : nullptr;
  return badge ? ValueConversion::integerFromValue(*badge) : 0;
}

std::int64_t AppUtility::messageTypeOfPayload(const Value& payload) {
  const Value* type = member(payload, "messageType");
  return type ? ValueConversion::integerFromValue(*type) : 0;
}

std::int64_t AppUtility::getBadgeNumberForRemoteNotification(const Notification& notification) {
  return badgeNumberOfPayload(notification.userInfo());
}

std::int64_t AppUtility::getMesssageTypeForRemoteNotification(const Notification& notification) {
  return messageTypeOfPayload(notification.userInfo());
}

std::int64_t AppUtility::badgeAfterPush(std::int64_t current, std::int64_t pushBadge) {
  // A count below zero (a payload's, never the server's) takes nothing off,
  // and the difference is never taken past the integer's range.
  if (current <= 0) return 0;
  if (pushBadge <= 0) return current;
  return current > pushBadge ? current - pushBadge : 0;
}

}  // namespace kelvo
