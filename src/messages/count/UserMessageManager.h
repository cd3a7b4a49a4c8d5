// The logged-in user's unread counts per message-box module, fetched from
// the server's reminder counts. Modules whose notification switch is off
// count 0. One process-wide instance (sharedManager); main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "account/user/UserServiceDelegates.h"

namespace kelvo {

class MessageCnt;

class UserMessageManager : public GetUserMessageDelegate, public std::enable_shared_from_this<UserMessageManager> {
 public:
  static std::shared_ptr<UserMessageManager> sharedManager();

  // Starts the reminder counts request.
  void requestMessageCount();
  // 0 when isMessageEmpty; else the sum of the counts whose switch is on.
  std::uint64_t getTotalMessageCount() const;
  // YES while no counts arrived or nobody is logged in.
  bool isMessageEmpty() const;
  const std::shared_ptr<MessageCnt>& messageModel() const { return messageModel_; }

  // Stores the counts and tells MessageManager; a failure keeps the last.
  void didGetUserMessageSuccess(const std::shared_ptr<MessageCnt>& counts) override;
  void didGetUserMessageFail(const UserServiceResult& result) override {}

 private:
  UserMessageManager() = default;

  std::shared_ptr<MessageCnt> messageModel_;
};

}  // namespace kelvo
