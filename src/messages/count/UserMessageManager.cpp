#include "messages/count/UserMessageManager.h"

#include "account/session/UserCenter.h"
#include "account/user/UserService.h"
#include "foundation/service/ServiceResultObject.h"
#include "messages/MessageSwitchManager.h"
#include "messages/count/MessageManager.h"
#include "messages/model/MessageCnt.h"
#include "messages/service/MessageOperationService.h"
#include "messages/service/MessageService.h"

namespace kelvo {

std::shared_ptr<UserMessageManager> UserMessageManager::sharedManager() {
  static std::shared_ptr<UserMessageManager> manager(new UserMessageManager());
  return manager;
}

void UserMessageManager::requestMessageCount() {
  auto service = UserService::getInstance();
  service->getUserMessageDelegate = shared_from_this();
  service->startGetUserMessage();
}

bool UserMessageManager::isMessageEmpty() const { return !messageModel_ || !UserCenter::myUserCenter()->isLoggedIn(); }

std::int64_t* UserMessageManager::countedModule(std::int64_t moduleId) const {
  if (isMessageEmpty()) return nullptr;
  if (!MessageSwitchManager::sharedManager()->moduleSwitch(moduleId).value_or(false)) return nullptr;
  return messageModel_->countOfModule(moduleId);
}

std::uint64_t UserMessageManager::getTotalMessageCount() const {
  if (isMessageEmpty()) return 0;
  const std::int64_t total = messageModel_->getTotalCnt();
  return total > 0 ? static_cast<std::uint64_t>(total) : 0;
}

std::uint64_t UserMessageManager::getModuleMessageCount(std::int64_t moduleId) const {
  const std::int64_t* count = countedModule(moduleId);
  return count && *count > 0 ? static_cast<std::uint64_t>(*count) : 0;
}

void UserMessageManager::updateModuleMessage(std::int64_t moduleId, std::int64_t change) {
  std::int64_t* count = countedModule(moduleId);
  if (!count) return;
  *count += change;
  if (*count < 1) *count = 0;
}

void UserMessageManager::readMessageWithId(std::int64_t messageId) {
  MessageOperationService::getInstance()->startReadMsgById(messageId, shared_from_this(), nullptr);
}

void UserMessageManager::readMessageWithModuleType(std::int64_t moduleId) {
  if (!UserCenter::myUserCenter()->isLoggedIn()) return;
  auto service = MessageService::getInstance();
  service->setDelBoxMessageDelegate(shared_from_this());
  service->startRedMsgsWithModuleId(moduleId);
}

void UserMessageManager::didUserLogout() {
  UserService::getInstance()->cancelGetUserMessage();
  messageModel_ = nullptr;
}

void UserMessageManager::didGetUserMessageSuccess(const std::shared_ptr<MessageCnt>& counts) {
  messageModel_ = counts;
  MessageManager::getInstance()->requestMessageSuccess();
}

}  // namespace kelvo
