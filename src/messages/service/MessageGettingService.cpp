/*
 * Fetches one page of a message-box module and turns the reply into typed messages. Each public
 * start method picks a request option and hands over to startGetMessages, which sends the module
 * id, offset and limit to the one message-box path. Its reply callback decodes system notices by
 * hand and every other module through mappedMessages, which also replaces each decoded subject
 * with the catalogue's own. Whether a page's unread marks are cleared is decided when the request
 * is sent, from the module's unread count at that moment. Stopping goes by the shared path and the
 * caller's address.
 */
#include "messages/service/MessageGettingService.h"

#include <utility>

#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpResponseCache.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "messages/count/MessageManager.h"
#include "messages/model/CommunityMessage.h"
#include "messages/model/ModuleMessage.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/subject/Subject.h"
#include "qa/subject/SubjectService.h"

namespace kelvo {
namespace {

// Gives the mapper entry name for each mapped module. The system module has no case here because
// startGetMessages decodes it by hand, and any other id falls to the default.
const char* mappingOf(std::int64_t moduleId) {
  switch (moduleId) {
    case kReplyModule:
      return "getReplyMessageList";
    case kBestAnswerModule:
      return "getBestMessageList";
    case kDiscussModule:
      return "getDiscussMessageList";
    case kAskHelpModule:
      return "getAskHelpMessageList";
    case kAdoptModule:
      return "getAdoptMessageList";
    case kCommunityModule:
      return "getCommunityMessageList";
    default:
      return "";
  }
}

// The mapper reads a subject's course and grade; the catalogue's own
// subject (or none) takes its place, as the hand decoders give.
void resolveSubject(std::shared_ptr<Subject>& subject) {
  // A message with no subject stays without one.
  if (!subject) return;
  // Example: a decoded subject with course 2 and grade 7 becomes the catalogue's subject for (2,
  // 7). One with course -1 becomes null, so a negative id never reaches the unsigned casts.
  subject = subject->courseId < 0 || subject->gradeId < 0
                ? nullptr
                : SubjectService::getInstance()->getSubject(static_cast<std::uint64_t>(subject->courseId),
                                                            static_cast<std::uint64_t>(subject->gradeId));
}

// Only two kinds carry a subject. A reply's is reached through its answer and question, so a reply
// missing either is left as decoded; an ask-help message's is its own. Other kinds pass through
// unchanged.
void resolveSubjects(ModuleMessage& message) {
  if (auto* reply = dynamic_cast<ReplyMessage*>(&message); reply && reply->answer && reply->answer->question) {
    resolveSubject(reply->answer->question->subject);
  } else if (auto* askHelp = dynamic_cast<AtAskMessage*>(&message)) {
    resolveSubject(askHelp->subject);
  }
}

template <typename T>
void markRead(MessageList<T>& messages) {
  // An absent list has nothing to mark; otherwise every message's unread count is set to 0.
  if (!messages) return;
  for (const auto& message : *messages) message->unReadNum = 0;
}

}  // namespace

template <typename T>
std::vector<std::shared_ptr<T>> MessageGettingService::mappedMessages(const Value& json, std::int64_t moduleId) {
  ModuleMessage::registerClasses();
  const char* name = mappingOf(moduleId);
  // Only the discuss mapping receives arguments, tying its three keys to DiscussMessage's
  // constants. Every other module maps with an empty JsonMappedValue.
  const JsonMappedValue arguments =
      moduleId == kDiscussModule
          ? JsonMappedValue::dictionary({{"supply", JsonMappedValue(Value(DiscussMessage::kSupply))},
                                         {"commented", JsonMappedValue(Value(DiscussMessage::kAnswerCommented))},
                                         {"comment_commented", JsonMappedValue(Value(DiscussMessage::kCommentCommented))}})
          : JsonMappedValue();
  std::vector<std::shared_ptr<T>> messages;
  // A reply the mapper refuses is logged with its mapping name and yields an empty page, so no
  // exception reaches the callback.
  try {
    messages = JsonDeserializer::shareDeserializer()->deserialize(json, name, arguments).objectsAs<T>();
  } catch (const Exception& e) {
    KXLog("mapping %s failed: %s", name, e.what());
  }
  // Subjects are resolved after decoding, so each message's subject is the catalogue's instance or
  // null.
  for (const auto& message : messages) resolveSubjects(*message);
  return messages;
}

// The template is defined only in this file, so these six instantiations are the types other files
// can map. System notices have none, being decoded by hand.
template std::vector<std::shared_ptr<ReplyMessage>> MessageGettingService::mappedMessages(const Value&, std::int64_t);
template std::vector<std::shared_ptr<BestAnswerMessage>> MessageGettingService::mappedMessages(const Value&,
                                                                                              std::int64_t);
template std::vector<std::shared_ptr<DiscussMessage>> MessageGettingService::mappedMessages(const Value&, std::int64_t);
template std::vector<std::shared_ptr<AtAskMessage>> MessageGettingService::mappedMessages(const Value&, std::int64_t);
template std::vector<std::shared_ptr<AdoptMessage>> MessageGettingService::mappedMessages(const Value&, std::int64_t);
template std::vector<std::shared_ptr<CommunityMessage>> MessageGettingService::mappedMessages(const Value&,
                                                                                             std::int64_t);

std::shared_ptr<MessageGettingService> MessageGettingService::getInstance() {
  // The constructor is private, so the shared instance is built through this factory.
  return sharedInstance<MessageGettingService>([] { return new MessageGettingService; });
}

MessageGettingService::MessageGettingService() = default;
MessageGettingService::~MessageGettingService() = default;

std::shared_ptr<HttpRequestOption> MessageGettingService::getCacheOption(std::int64_t, std::int64_t, bool) {
  // The module, offset and first-page flag don't change the result: every module that asks gets
  // network first with a month of cache time.
  return HttpRequestOption::option(HttpRequestOption::kNetworkFirst, HttpResponseCache::kSecondsOfAMonth);
}

template <typename T>
void MessageGettingService::startGetMessages(std::shared_ptr<HttpRequestOption> option, std::int64_t moduleId,
                                             std::int64_t offset, std::int64_t limit,
                                             const std::shared_ptr<void>& object, MessagesBlock<T> block) {
  // The count as the page is asked for, not as it arrives. The reply list
  // marks its messages read one by one: its marks stay as sent.
  const bool keepMarks =
      moduleId == kReplyModule || MessageManager::getInstance()->getModuleMessageCount(moduleId) != 0;
  // Every module sends these fields to the one message-box path, which is why stopping by path and
  // caller stops them all.
  const Value values{{"moduleId", moduleId}, {"offset", offset}, {"limit", limit}};
  startHttpRequest(std::move(option), getRequestUrl(MessageProvider::kMessageBoxPath), values, object,
                   ServiceReply::whenFinished(object, [moduleId, keepMarks, block = std::move(block)](const ServiceReply& reply) {
                     // Without a block nothing is decoded and no marks are cleared.
                     if (!block) return;
                     // A failed result or a reply without JSON reaches the block as nullopt with
                     // its result, skipping decoding and marking.
                     if (!reply.result->success() || !reply.json) return block(std::nullopt, reply.result);
                     MessageList<T> messages;
                     // The if constexpr compiles the hand decoder only for KxSystemMessage. For
                     // the system module with any other T, messages stays default-constructed.
                     if (moduleId == kSystemModule) {
                       if constexpr (std::is_same_v<T, KxSystemMessage>) {
                         messages = MessageProvider::generateSystemMessages(array(*reply.json, kListPath));
                       }
                     } else {
                       messages = mappedMessages<T>(*reply.json, moduleId);
                     }
                     // Example: a discuss page asked for while module 5 showed 0 unread has every
                     // message's unReadNum set to 0. If it was asked for while the module showed
                     // 3, the counts stay as sent. Replies always keep theirs.
                     if (!keepMarks) markRead(messages);
                     block(messages, reply.result);
                   }));
}

void MessageGettingService::startGetReplyMessages(std::int64_t offset, std::int64_t limit,
                                                  const std::shared_ptr<void>& object,
                                                  MessagesBlock<ReplyMessage> block) {
  // Replies use the default option instead of getCacheOption, so they get none of the month-long
  // cache setting the other modules share.
  startGetMessages<ReplyMessage>(HttpRequestOption::option(), kReplyModule, offset, limit, object, std::move(block));
}

void MessageGettingService::startGetSystemMessages(std::int64_t offset, std::int64_t limit, bool isFirst,
                                                   const std::shared_ptr<void>& object,
                                                   MessagesBlock<KxSystemMessage> block) {
  // The page is decoded by hand in startGetMessages, so this is the one page type without a
  // mappedMessages instantiation.
  startGetMessages<KxSystemMessage>(getCacheOption(kSystemModule, offset, isFirst), kSystemModule, offset, limit,
                                    object, std::move(block));
}

void MessageGettingService::startGetBestMessages(std::int64_t offset, std::int64_t limit, bool isFirst,
                                                 const std::shared_ptr<void>& object,
                                                 MessagesBlock<BestAnswerMessage> block) {
  startGetMessages<BestAnswerMessage>(getCacheOption(kBestAnswerModule, offset, isFirst), kBestAnswerModule, offset,
                                      limit, object, std::move(block));
}

void MessageGettingService::startGetDiscussMessages(std::int64_t offset, std::int64_t limit, bool isFirst,
                                                    const std::shared_ptr<void>& object,
                                                    MessagesBlock<DiscussMessage> block) {
  startGetMessages<DiscussMessage>(getCacheOption(kDiscussModule, offset, isFirst), kDiscussModule, offset, limit,
                                   object, std::move(block));
}

void MessageGettingService::startGetAskHelpMessages(std::int64_t offset, std::int64_t limit, bool isFirst,
                                                    const std::shared_ptr<void>& object,
                                                    MessagesBlock<AtAskMessage> block) {
  startGetMessages<AtAskMessage>(getCacheOption(kAskHelpModule, offset, isFirst), kAskHelpModule, offset, limit,
                                 object, std::move(block));
}

void MessageGettingService::startGetAdoptMessages(std::int64_t offset, std::int64_t limit, bool isFirst,
                                                  const std::shared_ptr<void>& object,
                                                  MessagesBlock<AdoptMessage> block) {
  startGetMessages<AdoptMessage>(getCacheOption(kAdoptModule, offset, isFirst), kAdoptModule, offset, limit, object,
                                 std::move(block));
}

void MessageGettingService::startGetCommunityMessages(std::int64_t offset, std::int64_t limit, bool isFirst,
                                                      const std::shared_ptr<void>& object,
                                                      MessagesBlock<CommunityMessage> block) {
  startGetMessages<CommunityMessage>(getCacheOption(kCommunityModule, offset, isFirst), kCommunityModule, offset,
                                     limit, object, std::move(block));
}

void MessageGettingService::stopGetMessages(const void* object) {
  // Stops by the message-box path and the caller's address, so a caller showing several modules
  // loses all its pending pages at once.
  stopHttpRequest(getRequestUrl(MessageProvider::kMessageBoxPath), object);
}

}  // namespace kelvo
