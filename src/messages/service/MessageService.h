// The older message service: marks a module read (the unread counts use
// it), fetches the scroll feed and sends the older push token registration,
// over MessageServiceNetImpl. One delegate per operation, held weakly. A
// request answers the delegate that was set when it started; a holder
// clears a slot only while it holds it, and cancels only the requests
// started for it. Process-wide singleton (getInstance); main thread.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "messages/service/MessageServiceDelegates.h"
#include "messages/service/MessageServiceNetImpl.h"

namespace kelvo {

class MessageService : public MessageServiceNetImplDelegate, public std::enable_shared_from_this<MessageService> {
 public:
  static std::shared_ptr<MessageService> getInstance();

  std::shared_ptr<GetMessagesDelegate> getMsgsDelegate() const { return getMsgsDelegate_.lock(); }
  void setGetMsgsDelegate(const std::shared_ptr<GetMessagesDelegate>& delegate) { getMsgsDelegate_ = delegate; }
  void clearGetMsgsDelegate(const GetMessagesDelegate* holder);
  std::shared_ptr<RegisterTokenDelegate> registerTokenDelegate() const { return registerTokenDelegate_.lock(); }
  void setRegisterTokenDelegate(const std::shared_ptr<RegisterTokenDelegate>& delegate) {
    registerTokenDelegate_ = delegate;
  }
  void clearRegisterTokenDelegate(const RegisterTokenDelegate* holder);
  std::shared_ptr<DeleteBoxMessageDelegate> delBoxMessageDelegate() const { return delBoxMessageDelegate_.lock(); }
  void setDelBoxMessageDelegate(const std::shared_ptr<DeleteBoxMessageDelegate>& delegate) {
    delBoxMessageDelegate_ = delegate;
  }
  void clearDelBoxMessageDelegate(const DeleteBoxMessageDelegate* holder);

  // Marks every message of a module read on the server.
  void startRedMsgsWithModuleId(std::int64_t moduleId);
  void cancelRedMsgsWithModuleId(const DeleteBoxMessageDelegate* holder);
  // The scroll feed.
  void startGetMsgs();
  void cancelGetMsgs(const GetMessagesDelegate* holder);
  // The older registration with the stored token (AppManager) and the
  // switches of MessageSwitchManager.
  void startRegisterToken();
  // The older registration with the values given; the answer-message flag is
  // sent as 0 whatever is passed.
  void startRegisterToken(const std::string& token, bool isAnswerMsg, bool isQuestionMsg, bool isSystemMsg,
                          bool isGoodMsg, bool isDiscussMsg, bool isAtMsg, bool isAdopt, bool isAllAble, bool isSound,
                          bool isVibrate);
  void cancelRegisterToken(const RegisterTokenDelegate* holder);

  // MessageServiceNetImplDelegate: success for code 0, else failure, to the
  // requester; nothing when it is gone.
  void resultOfGetMsgs(const std::shared_ptr<ServiceResultObject>& result,
                       const std::optional<std::vector<std::shared_ptr<ScrollMessage>>>& messages,
                       const std::any& requester) override;
  void resultOfRedBoxMsg(const std::shared_ptr<ServiceResultObject>& result, std::int64_t moduleId,
                         const std::any& requester) override;
  void resultOfRegisterToken(const std::shared_ptr<ServiceResultObject>& result, const std::any& requester) override;

 private:
  MessageService();

  std::shared_ptr<MessageServiceNetImpl> netImpl_;
  std::weak_ptr<GetMessagesDelegate> getMsgsDelegate_;
  std::weak_ptr<RegisterTokenDelegate> registerTokenDelegate_;
  std::weak_ptr<DeleteBoxMessageDelegate> delBoxMessageDelegate_;
};

}  // namespace kelvo
