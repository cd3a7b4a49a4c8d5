// The older request path of the message service, over the older request
// manager: mark a module read, the scroll feed, and the older push token
// registration (nine switches, no photo-search switch). Each request carries
// a requester that comes back with its reply, so that the reply reaches the
// one who asked and a cancel stops only that one's requests. Replies arrive
// as the notifications "me$rbms", "me$nmsg" and "me$reto". Process-wide
// singleton (getInstance); main thread.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qa/legacy/LegacyRequests.h"

namespace kelvo {

class ScrollMessage;
class ServiceResultObject;
class SubjectService;
struct Notification;

// Told of every reply, with the requester its request was started with.
class MessageServiceNetImplDelegate {
 public:
  virtual ~MessageServiceNetImplDelegate() = default;
  // The messages only for code 0.
  virtual void resultOfGetMsgs(const std::shared_ptr<ServiceResultObject>& result,
                               const std::optional<std::vector<std::shared_ptr<ScrollMessage>>>& messages,
                               const std::any& requester) = 0;
  virtual void resultOfRedBoxMsg(const std::shared_ptr<ServiceResultObject>& result, std::int64_t moduleId,
                                 const std::any& requester) = 0;
  virtual void resultOfRegisterToken(const std::shared_ptr<ServiceResultObject>& result,
                                     const std::any& requester) = 0;
};

class MessageServiceNetImpl : public std::enable_shared_from_this<MessageServiceNetImpl> {
 public:
  static constexpr const char* kGetNewMsgsKey = "me$nmsg";
  static constexpr const char* kRedBoxMsgKey = "me$rbms";
  static constexpr const char* kRegisterTokenKey = "me$reto";
  static constexpr const char* kScrollPath = "mobile/scroll4a3.json";
  static constexpr const char* kRegisterTokenPath = "mobile/iostoken.json";

  using Match = std::function<bool(const std::any& requester)>;

  static std::shared_ptr<MessageServiceNetImpl> getInstance();
  ~MessageServiceNetImpl();

  void setDelegate(std::weak_ptr<MessageServiceNetImplDelegate> delegate) { delegate_ = std::move(delegate); }

  // GET "mobile/scroll4a3.json", no values.
  void startGetNewMsgs(std::any requester);
  void cancelGetNewMsgs(const Match& match);
  // GET "mobile/readMsgByModuleIds4a4.json" with "moduleIds" an array of
  // the one module id.
  void startRedMsgsWithModuleId(std::int64_t moduleId, std::any requester);
  void cancelRedMsgsWithModuleId(const Match& match);
  // POST "mobile/iostoken.json" with the nine names and values; "Amsg" is
  // always 0.
  void startRegisterToken(const std::string& token, bool isQuestionMsg, bool isSystemMsg, bool isGoodMsg,
                          bool isDiscussMsg, bool isAtMsg, bool isAdoptMsg, bool isAllAble, bool isSound,
                          bool isVibrate, std::any requester);
  void cancelRegisterToken(const Match& match);

  // The scroll feed of a parsed reply: one message per item of
  // "result.value.msgs" of a known type with its keys and subject; nullopt
  // when the list is missing.
  static std::optional<std::vector<std::shared_ptr<ScrollMessage>>> scrollMessages(const Value& json,
                                                                                  SubjectService& subjects);

 private:
  MessageServiceNetImpl();
  void observeReplies();

  void handleGetNewMsgs(const Notification& notification);
  void handleRedBoxMessageWithModule(const Notification& notification);
  void handleRegisterToken(const Notification& notification);

  std::weak_ptr<MessageServiceNetImplDelegate> delegate_;
  LegacyRequests requests_;
  std::shared_ptr<SubjectService> subjects_;
};

}  // namespace kelvo
