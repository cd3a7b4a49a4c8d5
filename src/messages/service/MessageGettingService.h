// The pages of the message box, one request per module page
// ("mobile/msgBox.json" with "moduleId", "offset" and "limit"). Replies go
// uncached for module 1; modules 3 to 8 fall back to the stored reply of
// the same request (younger than 30 days, kept per user) when the network
// fails. The system module is decoded by hand, the others by the mapper.
// When a module had no unread count as its page was asked for, every
// message of the page is marked read. Every stop form stops all of the
// caller's message-box requests. Process-wide singleton (getInstance); main
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"
#include "messages/service/MessageProvider.h"

namespace kelvo {

class HttpRequestOption;
class ServiceReply;
class ServiceResultObject;

class MessageGettingService : public KXHttpRequestService {
 public:
  // The messages (nullopt when the request failed) and the result; once, on
  // the main thread, unless the caller is gone or stopped its requests.
  template <typename T>
  using MessagesBlock = std::function<void(const MessageList<T>& messages, const std::shared_ptr<ServiceResultObject>& result)>;

  static constexpr const char* kListPath = "result.value.msgMms";

  static std::shared_ptr<MessageGettingService> getInstance();
  ~MessageGettingService() override;

  void startGetReplyMessages(std::int64_t offset, std::int64_t limit, const std::shared_ptr<void>& object,
                             MessagesBlock<ReplyMessage> block);
  void startGetSystemMessages(std::int64_t offset, std::int64_t limit, bool isFirst, const std::shared_ptr<void>& object,
                              MessagesBlock<KxSystemMessage> block);
  void startGetBestMessages(std::int64_t offset, std::int64_t limit, bool isFirst, const std::shared_ptr<void>& object,
                            MessagesBlock<BestAnswerMessage> block);
  void startGetDiscussMessages(std::int64_t offset, std::int64_t limit, bool isFirst,
                               const std::shared_ptr<void>& object, MessagesBlock<DiscussMessage> block);
  void startGetAskHelpMessages(std::int64_t offset, std::int64_t limit, bool isFirst,
                               const std::shared_ptr<void>& object, MessagesBlock<AtAskMessage> block);
  void startGetAdoptMessages(std::int64_t offset, std::int64_t limit, bool isFirst, const std::shared_ptr<void>& object,
                             MessagesBlock<AdoptMessage> block);
  void startGetCommunityMessages(std::int64_t offset, std::int64_t limit, bool isFirst,
                                 const std::shared_ptr<void>& object, MessagesBlock<CommunityMessage> block);

  // Each stops every message-box request of the caller: they share one
  // address.
  void stopGetReplyMessages(const void* object) { stopGetMessages(object); }
  void stopGetSystemMessages(const void* object) { stopGetMessages(object); }
  void stopGetBestMessages(const void* object) { stopGetMessages(object); }
  void stopGetDiscussMessages(const void* object) { stopGetMessages(object); }
  void stopGetAskHelpMessages(const void* object) { stopGetMessages(object); }
  void stopGetAdoptMessages(const void* object) { stopGetMessages(object); }
  void stopGetCommunityMessages(const void* object) { stopGetMessages(object); }
  void stopGetMessages(const void* object);

  // The messages of a reply of module 4 to 8 as the mapper reads them
  // (with its subjects taken from the subject catalogue); none for a reply
  // it refuses (logged).
  template <typename T>
  static std::vector<std::shared_ptr<T>> mappedMessages(const Value& json, std::int64_t moduleId);

 private:
  MessageGettingService();

  // The option of modules 3 to 8: network first, the stored reply of the
  // same request when the network fails, kept 30 days.
  static std::shared_ptr<HttpRequestOption> getCacheOption(std::int64_t moduleId, std::int64_t offset, bool isFirst);

  template <typename T>
  void startGetMessages(std::shared_ptr<HttpRequestOption> option, std::int64_t moduleId, std::int64_t offset,
                        std::int64_t limit, const std::shared_ptr<void>& object, MessagesBlock<T> block);
};

}  // namespace kelvo
