/*
 * Sends three requests through one LegacyRequests, the scroll feed, marking a module read and
 * push-token registration, each carrying an opaque requester. Replies come back as notifications
 * under the same three keys and go to the handlers that observeReplies registers. Each handler
 * first takes its requester back out of requests_, then reads the result code into a fresh
 * ServiceResultObject. For the feed it also decodes the items into quiz, answer or good messages
 * through the subject catalogue. Everything then goes to the weakly held delegate, so a reply with
 * no delegate left is dropped after its requester is removed.
 */
#include "messages/service/MessageServiceNetImpl.h"

#include <utility>

#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "messages/MessageSettingService.h"
#include "messages/model/ScrollMessage.h"
#include "messages/service/MessageOperationService.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "qa/subject/SubjectService.h"

namespace kelvo {
namespace {

// Dotted path to the item array in a parsed feed reply. When no array is found there,
// scrollMessages returns nullopt instead of an empty list.
constexpr const char* kScrollListPath = "result.value.msgs";
// Used twice: as the request value key, and as the key under which handleRedBoxMessageWithModule
// reads the id back from the notification's userInfo.
constexpr const char* kModuleIdsKey = "moduleIds";

// A text key of a scroll item, or nullopt when it is not a text.
std::optional<std::string> scrollText(const Value& item, const char* key) {
  return DataServiceTool::stringFromJsonObject(item, key);
}

// True only if every key holds a number, so an empty key list gives true. Checked separately
// because scrollInteger cannot tell a missing key from a stored 0.
bool hasNumbers(const Value& item, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (!DataServiceTool::numberFromJsonObject(item, key)) return false;
  }
  return true;
}

// A missing or non-numeric key gives 0. Callers that must tell the two apart check hasNumbers
// first.
std::int64_t scrollInteger(const Value& item, const char* key) {
  const Value* number = DataServiceTool::numberFromJsonObject(item, key);
  return number ? number->get<std::int64_t>() : 0;
}

// The question part of quiz and answer items: their subject and asker; false
// when a key is missing or no subject has that course and grade.
bool fillQuestion(QuestionMessage& message, const Value& item, SubjectService& subjects) {
  // Both keys must be real numbers, or scrollInteger's 0 fallback would look up a subject for
  // course 0 or grade 0.
  if (!hasNumbers(item, {"qGrade", "qCourse"})) return false;
  auto asker = scrollText(item, "qUserName");
  if (!asker) return false;
  const std::int64_t course = scrollInteger(item, "qCourse");
  const std::int64_t grade = scrollInteger(item, "qGrade");
  // Negatives are rejected before the cast to unsigned, where -1 would wrap to the largest
  // std::uint64_t.
  if (course < 0 || grade < 0) return false;
  message.subject = subjects.getSubject(static_cast<std::uint64_t>(course), static_cast<std::uint64_t>(grade));
  if (!message.subject) return false;
  message.proposerName = *asker;
  return true;
}

// Turns one feed item into a message, or nullptr when the item is not an object, its "type" is not
// one of the three handled, or a key it needs is missing or of the wrong kind.
std::shared_ptr<ScrollMessage> scrollMessage(const Value& item, SubjectService& subjects) {
  if (!item.is_object()) return nullptr;
  switch (scrollInteger(item, "type")) {
    case ScrollMessage::kQuiz: {
      auto quiz = std::make_shared<QuizMessage>();
      return fillQuestion(*quiz, item, subjects) ? quiz : nullptr;
    }
    case ScrollMessage::kAnswer: {
      auto answerer = scrollText(item, "aUserName");
      // Both answerer keys are checked before anything is allocated; the question part is then
      // checked by fillQuestion.
      if (!answerer || !hasNumbers(item, {"aUserType"})) return nullptr;
      auto answer = std::make_shared<AnswerMessage>();
      if (!fillQuestion(*answer, item, subjects)) return nullptr;
      answer->answererName = *answerer;
      answer->answererType = scrollInteger(item, "aUserType");
      return answer;
    }
    // A good message needs only the answerer's name and has no question part, so the subject
    // catalogue is not consulted.
    case ScrollMessage::kGood: {
      auto answerer = scrollText(item, "aUserName");
      if (!answerer) return nullptr;
      auto good = std::make_shared<GoodMessage>();
      good->answererName = *answerer;
      return good;
    }
    default:
      return nullptr;
  }
}

}  // namespace

std::shared_ptr<MessageServiceNetImpl> MessageServiceNetImpl::getInstance() {
  // The shared_ptr must own the object before observeReplies runs, because that call uses
  // shared_from_this. The static lambda runs only on first use.
  static const std::shared_ptr<MessageServiceNetImpl> instance = [] {
    // Built with new rather than make_shared because the constructor is private.
    std::shared_ptr<MessageServiceNetImpl> made(new MessageServiceNetImpl);
    made->observeReplies();
    return made;
  }();
  return instance;
}

// requests_ gets the same three keys that observeReplies subscribes to, so every request it sends
// has a handler for its reply.
MessageServiceNetImpl::MessageServiceNetImpl()
    : requests_(DataManager::getInstance()->dataNetManager(), {kGetNewMsgsKey, kRedBoxMsgKey, kRegisterTokenKey}),
      subjects_(SubjectService::getInstance()) {}

// removeObserver(this) drops all three observations at once.
MessageServiceNetImpl::~MessageServiceNetImpl() { NotificationCenter::defaultCenter()->removeObserver(this); }

void MessageServiceNetImpl::observeReplies() {
  auto center = NotificationCenter::defaultCenter();
  auto self = shared_from_this();
  center->addObserver(self, &MessageServiceNetImpl::handleGetNewMsgs, kGetNewMsgsKey);
  center->addObserver(self, &MessageServiceNetImpl::handleRedBoxMessageWithModule, kRedBoxMsgKey);
  center->addObserver(self, &MessageServiceNetImpl::handleRegisterToken, kRegisterTokenKey);
}

// ---- Requests ----

void MessageServiceNetImpl::startGetNewMsgs(std::any requester) {
  // The false flag sends the GET the header describes; startRegisterToken passes true for its
  // POST.
  requests_.send(kGetNewMsgsKey, false, kScrollPath, Value::object(), Value::object(), std::move(requester));
}

void MessageServiceNetImpl::cancelGetNewMsgs(const Match& match) { requests_.cancelIf(kGetNewMsgsKey, match); }

void MessageServiceNetImpl::startRedMsgsWithModuleId(std::int64_t moduleId, std::any requester) {
  // The single id is wrapped as a one-element array, e.g. 5 becomes {"moduleIds": [5]}.
  const Value values{{kModuleIdsKey, Value::array({moduleId})}};
  requests_.send(kRedBoxMsgKey, false, MessageOperationService::kReadByModulePath, values, values,
                 std::move(requester));
}

void MessageServiceNetImpl::cancelRedMsgsWithModuleId(const Match& match) { requests_.cancelIf(kRedBoxMsgKey, match); }

void MessageServiceNetImpl::startRegisterToken(const std::string& token, bool isQuestionMsg, bool isSystemMsg,
                                               bool isGoodMsg, bool isDiscussMsg, bool isAtMsg, bool isAdoptMsg,
                                               bool isAllAble, bool isSound, bool isVibrate, std::any requester) {
  // "Amsg" is no module of the box: always 0.
  const int flags[] = {0, isQuestionMsg, isSystemMsg, isGoodMsg, isDiscussMsg, isAtMsg, isAdoptMsg, isAllAble};
  // The sound code comes first, then the eight flags, each bool as 0 or 1. For example, with only
  // questions and the main switch on, the string reads "S,0,1,0,0,0,0,0,1", S being the sound
  // code. That makes nine values, matching the nine names below in order.
  std::string settingValues = std::to_string(MessageSettingService::soundSetting(isSound, isVibrate));
  for (int flag : flags) settingValues += "," + std::to_string(flag);
  // The order of these names must match the order of the values built above; the server pairs them
  // by position.
  const Value values{{"token", token},
                     {"settingNames", "Sound,Amsg,Qmsg,Sysmsg,GoodAnswermsg,CommendMsg,AtMsg,AdoptMsg,MainSwitch"},
                     {"settingValues", settingValues}};
  requests_.send(kRegisterTokenKey, true, kRegisterTokenPath, values, Value::object(), std::move(requester));
}

void MessageServiceNetImpl::cancelRegisterToken(const Match& match) { requests_.cancelIf(kRegisterTokenKey, match); }

// ---- Replies ----

std::optional<std::vector<std::shared_ptr<ScrollMessage>>> MessageServiceNetImpl::scrollMessages(
    const Value& json, SubjectService& subjects) {
  // Only a missing array gives nullopt. An array whose items are all unusable gives an empty
  // vector.
  const Value* items = DataServiceTool::arrayFromJsonObject(json, kScrollListPath);
  if (!items) return std::nullopt;
  std::vector<std::shared_ptr<ScrollMessage>> messages;
  for (const Value& item : *items) {
    // Items that scrollMessage rejects are skipped silently; the rest keep their reply order.
    if (auto message = scrollMessage(item, subjects)) messages.push_back(std::move(message));
  }
  return messages;
}

void MessageServiceNetImpl::handleGetNewMsgs(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  // The requester is taken before any parsing, so it leaves requests_ even when the reply fails or
  // no delegate is left.
  const std::any requester = requests_.take(notification);
  std::optional<std::vector<std::shared_ptr<ScrollMessage>>> messages;
  // messages stays nullopt unless read yields a parsed reply. A parsed reply without the list is
  // turned into a malformed-reply result below.
  if (auto json = ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result)) {
    messages = scrollMessages(*json, *subjects_);
    if (!messages) {
      result->code = ServiceResultObject::kMalformedReply;
      result->detail = ServiceResultObject::kMalformedReplyDetail;
    }
  }
  // The delegate is held weakly; if it is gone, the reply is dropped here.
  if (auto delegate = delegate_.lock()) delegate->resultOfGetMsgs(result, messages, requester);
}

void MessageServiceNetImpl::handleRedBoxMessageWithModule(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  const std::any requester = requests_.take(notification);
  // The parsed reply is not needed here; only the code written into result matters. This reply
  // reads its code under kFlatResultCodeKey, unlike the other two.
  ServiceReply::read(notification, DataServiceTool::kFlatResultCodeKey, *result);
  const Value* ids = DataServiceTool::arrayFromJsonObject(notification.userInfo(), kModuleIdsKey);
  // Falls back to 0 when the userInfo has no array, an empty one, or a non-numeric first element.
  const std::int64_t moduleId = ids && !ids->empty() && (*ids)[0].is_number() ? (*ids)[0].get<std::int64_t>() : 0;
  if (auto delegate = delegate_.lock()) delegate->resultOfRedBoxMsg(result, moduleId, requester);
}

void MessageServiceNetImpl::handleRegisterToken(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  const std::any requester = requests_.take(notification);
  // The code is the only outcome; the delegate gets no body.
  ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result);
  if (auto delegate = delegate_.lock()) delegate->resultOfRegisterToken(result, requester);
}

}  // namespace kelvo
