// The logged-in user's unread counts per message-box module, fetched from
// the server's reminder counts and changed locally as the user reads until
// the next fetch. Modules whose notification switch is off count 0, and so
// do best answers and ask-help, whose switches always read off. One
// process-wide instance (sharedManager); main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "account/user/UserServiceDelegates.h"
#include "messages/service/MessageServiceDelegates.h"

namespace kelvo {

class MessageCnt;

class UserMessageManager : public GetUserMessageDelegate,
                           public DeleteBoxMessageDelegate,
                           public std::enable_shared_from_this<UserMessageManager> {
 public:
  static std::shared_ptr<UserMessageManager> sharedManager();

  // Starts the reminder counts request.
  void requestMessageCount();
  // 0 when isMessageEmpty; else the sum of the counts whose switch is on.
  std::uint64_t getTotalMessageCount() const;
  // 0 when isMessageEmpty, for a module without a count or whose switch is
  // off; else the module's count.
  std::uint64_t getModuleMessageCount(std::int64_t moduleId) const;
  // Adds `change` to a counted module's count (0 when below 1); nothing
  // when isMessageEmpty or the module is not counted.
  void updateModuleMessage(std::int64_t moduleId, std::int64_t change);
  // Tells the server one message was read; the outcome is not used.
  void readMessageWithId(std::int64_t messageId);
  // Tells the server a module was read (logged in only); the outcome is not
  // used.
  void readMessageWithModuleType(std::int64_t moduleId);
  // YES while no counts arrived or nobody is logged in.
  bool isMessageEmpty() const;
  const std::shared_ptr<MessageCnt>& messageModel() const { return messageModel_; }

  // Fetches the counts.
  void didUserLogin() { requestMessageCount(); }
  // Cancels the pending count request and drops the counts.
  void didUserLogout();

  // Stores the counts and tells MessageManager; a failure keeps the last.
  void didGetUserMessageSuccess(const std::shared_ptr<MessageCnt>& counts) override;
  void didGetUserMessageFail(const UserServiceResult& result) override {}

 private:
  UserMessageManager() = default;

  // The count of a module whose switch is on; null otherwise or while empty.
  std::int64_t* countedModule(std::int64_t moduleId) const;

  std::shared_ptr<MessageCnt> messageModel_;
};

}  // namespace kelvo
