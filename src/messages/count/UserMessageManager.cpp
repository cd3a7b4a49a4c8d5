#include "messages/count/UserMessageManager.h"

#include "account/session/UserCenter.h"
#include "account/user/UserService.h"
#include "messages/MessageSwitchManager.h"
#include "messages/count/MessageManager.h"
#include "messages/model/MessageCnt.h"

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

std::uint64_t UserMessageManager::getTotalMessageCount() const {
  if (isMessageEmpty()) return 0;
  const auto switches = MessageSwitchManager::sharedManager();
  const MessageCnt& counts = *messageModel_;
  const std::pair<bool, std::int64_t> modules[] = {
      {switches->answerMeNotify(), counts.questionMsgCnt},   {switches->systemNotify(), counts.systemMsgCnt},
      {switches->ratedAsBestNotify(), counts.bestMsgCnt},    {switches->discussNotify(), counts.discussMsgCnt},
      {switches->askHelpNotify(), counts.askHelpMsgCnt},     {switches->adoptMeNotify(), counts.adoptMsgCnt},
      {switches->communityNotify(), counts.communityMsgCnt},
  };
  std::uint64_t total = 0;
  for (const auto& [on, count] : modules) {
    if (on && count > 0) total += static_cast<std::uint64_t>(count);
  }
  return total;
}

void UserMessageManager::didGetUserMessageSuccess(const std::shared_ptr<MessageCnt>& counts) {
  messageModel_ = counts;
  MessageManager::getInstance()->requestMessageSuccess();
}

}  // namespace kelvo
