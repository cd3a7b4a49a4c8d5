#include "messages/count/MessageManager.h"

#include "account/session/UserCenter.h"
#include "messages/count/UserMessageManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {

std::shared_ptr<MessageManager> MessageManager::getInstance() {
  static std::shared_ptr<MessageManager> manager(new MessageManager());
  return manager;
}

void MessageManager::requestMessageCount() {
  if (UserCenter::myUserCenter()->isLoggedIn()) UserMessageManager::sharedManager()->requestMessageCount();
}

std::uint64_t MessageManager::getTotalMessageCount() const {
  if (!UserCenter::myUserCenter()->isLoggedIn()) return 0;
  return UserMessageManager::sharedManager()->getTotalMessageCount();
}

void MessageManager::requestMessageSuccess() {
  const std::uint64_t total = getTotalMessageCount();
  UIApplication::sharedApplication()->setApplicationIconBadgeNumber(static_cast<std::int64_t>(total));
  NotificationCenter::defaultCenter()->post(kUpdateMessageCountNotification);
}

}  // namespace kelvo
