/*
 * Runs the requests of the older answer service and turns their replies into delegate calls. Each
 * start method first checks the ids its request needs. Without them it refuses through refuse.
 * Otherwise it sends through requests_ under its key, with a Pending record of the models and
 * holder. The reply comes back as the notification named by the same key, and observeReplies
 * routes it to one handler. That handler takes the Pending back from requests_ and reads the reply
 * with an AnswerReplyParser function or only its result code. It then calls the delegate with
 * both, if the delegate is still alive. Cancels stop the manager's operations and drop their
 * Pending records.
 */
#include "qa/legacy/AnswerServiceNetImpl.h"

#include <any>
#include <utility>

#include "account/model/UserMoney.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ValueConversion.h"
#include "qa/QaRegistration.h"
#include "qa/legacy/AnswerReplyParser.h"
#include "qa/legacy/AnswerServiceNetImplDelegate.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/AdoptAnswerService.h"
#include "qa/service/ProposeDiscussService.h"
#include "qa/service/QaReply.h"
#include "qa/subject/SubjectService.h"

namespace kelvo {
namespace {

// The answer's question id; nullopt when the answer, its question or the id
// is missing.
std::optional<std::string> questionIdOf(const std::shared_ptr<UserAnswer>& answer) {
  // An empty id is treated like a missing one, so the start methods that use this refuse rather
  // than send an empty question id.
  if (!answer || !answer->question || !answer->question->questionId || answer->question->questionId->empty()) {
    return std::nullopt;
  }
  return answer->question->questionId;
}

// Reads a number that the request put in its info dictionary and that the reply carries back as
// userInfo. It is 0 when the info is not an object or lacks the key, so a GetVipQSDetails reply
// without its echo reports offset 0 and limit 0.
std::int64_t infoInteger(const Notification& notification, const char* key) {
  const Value& info = notification.userInfo();
  if (!info.is_object() || !info.contains(key)) return 0;
  return ValueConversion::integerFromValue(info[key]);
}

// A fresh result holding only the reply's result code. The JSON that readShared also returns is
// dropped, which suits the handlers that only report success or failure.
std::shared_ptr<ServiceResultObject> readCode(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  ServiceReply::readShared(notification, DataServiceTool::kResultCodeKey, *result);
  return result;
}

}  // namespace

std::shared_ptr<AnswerServiceNetImpl> AnswerServiceNetImpl::getInstance() {
  // The instance is made inside a function-local static so it is built once. observeReplies runs
  // only after a shared_ptr owns it, because its shared_from_this call would fail inside the
  // constructor.
  static const std::shared_ptr<AnswerServiceNetImpl> instance = [] {
    // The constructor is private, so std::make_shared cannot reach it and new is wrapped directly.
    std::shared_ptr<AnswerServiceNetImpl> made(new AnswerServiceNetImpl);
    made->observeReplies();
    return made;
  }();
  return instance;
}

// Every key the start and cancel methods use must appear in this list, because LegacyRequests
// looks keys up with at() and throws for a key it was not given.
AnswerServiceNetImpl::AnswerServiceNetImpl()
    : requests_(DataManager::getInstance()->dataNetManager(),
                {kPraiseUserAnswerKey, kAdoptBestAnswerKey, kReportAnswerKey, kDeleteAnswerKey, kReportDiscussKey,
                 kGetVipQSDetailsKey, kAddReplyKey, kAdoptVipAnswerKey, kAppraiseAnswerKey, kGetVipQuestionStatusKey}),
      subjectService_(SubjectService::getInstance()) {
  registerQa();
}

AnswerServiceNetImpl::~AnswerServiceNetImpl() { NotificationCenter::defaultCenter()->removeObserver(this); }

// One handler per key, with each notification named after its request key, so a reply lands in the
// handler of the kind of request that produced it.
void AnswerServiceNetImpl::observeReplies() {
  auto center = NotificationCenter::defaultCenter();
  auto self = shared_from_this();
  center->addObserver(self, &AnswerServiceNetImpl::handlePraiseUserAnswer, kPraiseUserAnswerKey);
  center->addObserver(self, &AnswerServiceNetImpl::handleAdoptBestAnswer, kAdoptBestAnswerKey);
  center->addObserver(self, &AnswerServiceNetImpl::handleReportAnswer, kReportAnswerKey);
  center->addObserver(self, &AnswerServiceNetImpl::handleDeleteAnswer, kDeleteAnswerKey);
  center->addObserver(self, &AnswerServiceNetImpl::handleReportDiscuss, kReportDiscussKey);
  center->addObserver(self, &AnswerServiceNetImpl::handleGetVipQSDetails, kGetVipQSDetailsKey);
  center->addObserver(self, &AnswerServiceNetImpl::handleAddReply, kAddReplyKey);
  center->addObserver(self, &AnswerServiceNetImpl::handleAdoptVipAnswer, kAdoptVipAnswerKey);
  center->addObserver(self, &AnswerServiceNetImpl::handleAppraiseAnswer, kAppraiseAnswerKey);
  center->addObserver(self, &AnswerServiceNetImpl::handleGetVipQuestionStatus, kGetVipQuestionStatusKey);
}

// Always returns true, so a start method can return this directly, just as a refusal returns
// refuse's false.
bool AnswerServiceNetImpl::send(const char* key, bool post, const char* path, const Value& values, Value info,
                                Pending pending) {
  requests_.send(key, post, path, values, std::move(info), std::move(pending));
  return true;
}

// A reply whose request is no longer pending, or whose stored objects are not a Pending, gives an
// empty Pending, and the handlers then report with null models.
AnswerServiceNetImpl::Pending AnswerServiceNetImpl::take(const Notification& notification) {
  std::any objects = requests_.take(notification);
  const auto* pending = std::any_cast<Pending>(&objects);
  return pending ? *pending : Pending{};
}

// The report runs on a later main-queue turn rather than inside the start call, so the caller sees
// the false return before its delegate hears of the failure. The weak self and weak delegate let
// the report be dropped when either is gone by then.
bool AnswerServiceNetImpl::refuse(
    std::function<void(AnswerServiceNetImplDelegate& delegate, const AnswerServiceResult& result)> report) {
  dispatchMainAsync([weak = weak_from_this(), report = std::move(report)] {
    auto self = weak.lock();
    if (!self) return;
    if (auto delegate = self->delegate_.lock()) {
      report(*delegate, ServiceResultObject::resultObjectWithCode(QaReply::kMissingValue, QaReply::kMissingValueDetail));
    }
  });
  return false;
}

// ---- Requests ----

bool AnswerServiceNetImpl::startPraiseUserAnswer(const std::shared_ptr<UserAnswer>& answer, const void* holder) {
  // Praise needs both the answer id and its question id. It is refused when questionIdOf finds no
  // id and otherwise sent by POST.
  const auto questionId = questionIdOf(answer);
  if (!questionId) {
    return refuse([answer](AnswerServiceNetImplDelegate& d, const AnswerServiceResult& r) {
      d.resultOfPraiseUserAnswer(r, answer);
    });
  }
  return send(kPraiseUserAnswerKey, true, kPraisePath, Value{{"aid", answer->answerId}, {"qid", *questionId}},
              Value::object(), Pending{.answer = answer, .holder = holder});
}

void AnswerServiceNetImpl::cancelAllPraiseUserAnswer() { requests_.cancel(kPraiseUserAnswerKey); }

bool AnswerServiceNetImpl::startAdoptBestAnswer(const std::shared_ptr<UserAnswer>& answer,
                                                const std::shared_ptr<UserQuestion>& question,
                                                const std::shared_ptr<UserMoney>& extra, const void* holder) {
  // AdoptAnswerService decides which combinations of answer, question and extra can be sent. A
  // refusal reports 0 for both returned amounts, and an accepted request goes by GET.
  const std::optional<Value> values = AdoptAnswerService::adoptValues(answer, question, extra);
  if (!values) {
    return refuse([answer, question, extra](AnswerServiceNetImplDelegate& d, const AnswerServiceResult& r) {
      d.resultOfAdoptBestAnswer(r, answer, question, extra, 0, 0);
    });
  }
  return send(kAdoptBestAnswerKey, false, AdoptAnswerService::kPath, *values, Value::object(),
              Pending{.answer = answer, .question = question, .extra = extra, .holder = holder});
}

void AnswerServiceNetImpl::cancelAdoptBestAnswer() { requests_.cancel(kAdoptBestAnswerKey); }

bool AnswerServiceNetImpl::startReportAnswer(const std::shared_ptr<UserAnswer>& answer, const std::string& reason,
                                             const void* holder) {
  // The reason text travels as cause, by POST; the refusal rule is the same as for praise.
  const auto questionId = questionIdOf(answer);
  if (!questionId) {
    return refuse([answer](AnswerServiceNetImplDelegate& d, const AnswerServiceResult& r) {
      d.resultOfReportAnswer(r, answer);
    });
  }
  return send(kReportAnswerKey, true, kReportAnswerPath,
              Value{{"qId", *questionId}, {"aId", answer->answerId}, {"cause", reason}}, Value::object(),
              Pending{.answer = answer, .holder = holder});
}

void AnswerServiceNetImpl::cancelReportAnswer() { requests_.cancel(kReportAnswerKey); }

bool AnswerServiceNetImpl::startDeleteAnswer(const std::shared_ptr<UserAnswer>& answer, const void* holder) {
  const auto questionId = questionIdOf(answer);
  if (!questionId) {
    return refuse([answer](AnswerServiceNetImplDelegate& d, const AnswerServiceResult& r) {
      d.resultOfDeleteAnswer(r, answer);
    });
  }
  return send(kDeleteAnswerKey, false, kDeleteAnswerPath, Value{{"qId", *questionId}, {"aId", answer->answerId}},
              Value::object(), Pending{.answer = answer, .holder = holder});
}

void AnswerServiceNetImpl::cancelDeleteAnswer() { requests_.cancel(kDeleteAnswerKey); }

bool AnswerServiceNetImpl::startReportDiscuss(const std::shared_ptr<Discuss>& entry, const std::string& reason,
                                              const void* holder) {
  // A null entry short-circuits to nullopt, so the entry's answer is not read through a null
  // pointer. The question id comes from the answer under discussion, not from the entry itself.
  const auto questionId = entry ? questionIdOf(entry->answer) : std::nullopt;
  // Only a discussion entry has the id the report names: the question,
  // supplement and answer rows carry the discussed answer too, but a report
  // of one would name entry 0.
  const bool isEntry = entry && entry->inquiryType == Discuss::kEntryType && entry->inquiryId > 0;
  // Refused when the entry is null, its answer has no question id, it is not a discussion entry,
  // or its inquiry id is 0 or less. For example, an entry of the right type with inquiryId 0 is
  // refused.
  if (!questionId || !isEntry) {
    return refuse([entry](AnswerServiceNetImplDelegate& d, const AnswerServiceResult& r) {
      d.resultOfReportDiscuss(r, entry);
    });
  }
  return send(kReportDiscussKey, true, kReportDiscussPath,
              Value{{"qId", *questionId},
                    {"aId", entry->answer->answerId},
                    {"recommendId", entry->inquiryId},
                    {"cause", reason}},
              Value::object(), Pending{.entry = entry, .holder = holder});
}

void AnswerServiceNetImpl::cancelReportDiscuss() { requests_.cancel(kReportDiscussKey); }

bool AnswerServiceNetImpl::startGetVipQSDetails(const std::shared_ptr<UserAnswer>& answer, std::int64_t offset,
                                                std::int64_t limit, const void* holder) {
  const auto questionId = questionIdOf(answer);
  if (!questionId) {
    // The refusal still hands back the offset and limit the caller asked for, with empty replies,
    // null status and null teacher info.
    return refuse([answer, offset, limit](AnswerServiceNetImplDelegate& d, const AnswerServiceResult& r) {
      d.resultOfGetVipQSDetails(r, answer, {}, nullptr, offset, limit, std::nullopt, std::nullopt, nullptr);
    });
  }
  // offset and limit go both into the request and into its info, so the reply handler can report
  // which page it answers without keeping them in Pending.
  return send(kGetVipQSDetailsKey, false, kVipQSDetailsPath,
              Value{{"wenTiId", *questionId}, {"limit", limit}, {"offset", offset}},
              Value{{"limit", limit}, {"offset", offset}}, Pending{.answer = answer, .holder = holder});
}

void AnswerServiceNetImpl::cancelGetVipQSDetails() { requests_.cancel(kGetVipQSDetailsKey); }

bool AnswerServiceNetImpl::startAddReply(const std::shared_ptr<Discuss>& entry,
                                         const std::shared_ptr<UserAnswer>& answer, const void* holder) {
  // The question comes from the answer itself, and a null answer passes a null question. A null
  // entry is refused even when the values could be built.
  std::optional<Value> values = QaReply::answerActionValues(answer, answer ? answer->question : nullptr);
  if (!entry || !values) {
    return refuse([entry, answer](AnswerServiceNetImplDelegate& d, const AnswerServiceResult& r) {
      d.resultOfAddReply(r, entry, answer);
    });
  }
  // A content without text still sends an empty content field, so that key is present in every
  // add-reply request.
  const auto& content = entry->content;
  (*values)["content"] = content && content->text ? *content->text : std::string();
  if (content && content->photoURL) (*values)["imgUrl"] = *content->photoURL;
  return send(kAddReplyKey, true, ProposeDiscussService::kVipDiscussPath, *values, Value::object(),
              Pending{.answer = answer, .entry = entry, .holder = holder});
}

void AnswerServiceNetImpl::cancelAddReply() { requests_.cancel(kAddReplyKey); }

bool AnswerServiceNetImpl::startAdoptVipAnswer(const std::shared_ptr<UserAnswer>& answer,
                                               const std::shared_ptr<UserQuestion>& question, const void* holder) {
  // Built with the same answer-and-question values as add reply, but from the passed question, and
  // sent by GET.
  const std::optional<Value> values = QaReply::answerActionValues(answer, question);
  if (!values) {
    return refuse([answer, question](AnswerServiceNetImplDelegate& d, const AnswerServiceResult& r) {
      d.resultOfAdoptVipAnswer(r, answer, question);
    });
  }
  return send(kAdoptVipAnswerKey, false, kAdoptVipAnswerPath, *values, Value::object(),
              Pending{.answer = answer, .question = question, .holder = holder});
}

void AnswerServiceNetImpl::cancelAdoptVipAnswer() { requests_.cancel(kAdoptVipAnswerKey); }

bool AnswerServiceNetImpl::startAppraiseAnswer(const std::shared_ptr<UserAnswer>& answer,
                                               const std::shared_ptr<UserQuestion>& question, const Value& appraise,
                                               const std::optional<std::string>& content, const void* holder) {
  std::optional<Value> values = QaReply::answerActionValues(answer, question);
  if (!values) {
    return refuse([answer, question, appraise, content](AnswerServiceNetImplDelegate& d, const AnswerServiceResult& r) {
      d.resultOfAppraiseAnswer(r, answer, question, appraise, content);
    });
  }
  (*values)["appraise"] = appraise;
  // The appraisal and its text also travel in the info, because the reply handler reads them back
  // from userInfo rather than from Pending.
  Value info{{"appraise", appraise}};
  if (content) {
    (*values)["appraiseContent"] = *content;
    info["appraiseContent"] = *content;
  }
  return send(kAppraiseAnswerKey, true, kAppraisePath, *values, std::move(info),
              Pending{.answer = answer, .question = question, .holder = holder});
}

void AnswerServiceNetImpl::cancelAppraiseAnswer() { requests_.cancel(kAppraiseAnswerKey); }

bool AnswerServiceNetImpl::startGetVipQuestionStatus(const std::optional<std::string>& questionId, const void* holder) {
  // An empty id is refused like a missing one. The request is about no model, so Pending keeps
  // only the holder.
  if (!questionId || questionId->empty()) {
    return refuse([](AnswerServiceNetImplDelegate& d, const AnswerServiceResult& r) {
      d.resultOfGetVipQuestionStatus(r, nullptr);
    });
  }
  return send(kGetVipQuestionStatusKey, false, kVipQuestionStatusPath, Value{{"qIdStr", *questionId}},
              Value::object(), Pending{.holder = holder});
}

void AnswerServiceNetImpl::cancelGetVipQuestionStatus() { requests_.cancel(kGetVipQuestionStatusKey); }

void AnswerServiceNetImpl::cancelForHolder(const char* key, const void* holder) {
  // Holders are compared by address only, and passing null stops the requests sent with no holder.
  // For example, with two praises sent for holders A and B, cancelForHolder(key, A) stops only A's
  // request.
  requests_.cancelIf(key, [holder](const std::any& objects) {
    const auto* pending = std::any_cast<Pending>(&objects);
    return pending && pending->holder == holder;
  });
}

// ---- Replies ----

void AnswerServiceNetImpl::handlePraiseUserAnswer(const Notification& notification) {
  // take runs before the delegate check, so the pending entry is forgotten even when no delegate
  // is left to hear the reply.
  Pending pending = take(notification);
  auto result = readCode(notification);
  if (auto delegate = delegate_.lock()) delegate->resultOfPraiseUserAnswer(result, pending.answer);
}

void AnswerServiceNetImpl::handleAdoptBestAnswer(const Notification& notification) {
  Pending pending = take(notification);
  auto result = std::make_shared<ServiceResultObject>();
  // The parser fills result and returns the two amounts, which go to the delegate along with the
  // request's models.
  const auto adoption = AnswerReplyParser::adoptBestAnswer(notification, *result);
  if (auto delegate = delegate_.lock()) {
    delegate->resultOfAdoptBestAnswer(result, pending.answer, pending.question, pending.extra, adoption.returnPibbet,
                                      adoption.awardJiFen);
  }
}

void AnswerServiceNetImpl::handleReportAnswer(const Notification& notification) {
  Pending pending = take(notification);
  auto result = readCode(notification);
  if (auto delegate = delegate_.lock()) delegate->resultOfReportAnswer(result, pending.answer);
}

void AnswerServiceNetImpl::handleDeleteAnswer(const Notification& notification) {
  Pending pending = take(notification);
  auto result = readCode(notification);
  if (auto delegate = delegate_.lock()) delegate->resultOfDeleteAnswer(result, pending.answer);
}

void AnswerServiceNetImpl::handleReportDiscuss(const Notification& notification) {
  Pending pending = take(notification);
  auto result = readCode(notification);
  if (auto delegate = delegate_.lock()) delegate->resultOfReportDiscuss(result, pending.entry);
}

void AnswerServiceNetImpl::handleGetVipQSDetails(const Notification& notification) {
  Pending pending = take(notification);
  auto result = std::make_shared<ServiceResultObject>();
  std::optional<AnswerReplyParser::TeacherAnswer> found;
  // The parser needs the answer to read into, so a reply without a pending answer is not parsed
  // and result stays as made.
  if (pending.answer) found = AnswerReplyParser::teacherAnswer(notification, *pending.answer, *result);
  // A reply that was not parsed, or that the parser rejected, still goes to the delegate through a
  // default TeacherAnswer.
  if (!found) found.emplace();
  if (auto delegate = delegate_.lock()) {
    delegate->resultOfGetVipQSDetails(result, pending.answer, found->replies, found->status,
                                      infoInteger(notification, "offset"), infoInteger(notification, "limit"),
                                      found->appraiseContent, found->appraiseTime, found->teacherInfo);
  }
}

void AnswerServiceNetImpl::handleAddReply(const Notification& notification) {
  Pending pending = take(notification);
  auto result = std::make_shared<ServiceResultObject>();
  // As above, the reply is parsed into the entry only when one is pending.
  if (pending.entry) AnswerReplyParser::addReply(notification, *pending.entry, *result);
  if (auto delegate = delegate_.lock()) delegate->resultOfAddReply(result, pending.entry, pending.answer);
}

void AnswerServiceNetImpl::handleAdoptVipAnswer(const Notification& notification) {
  Pending pending = take(notification);
  auto result = readCode(notification);
  if (auto delegate = delegate_.lock()) delegate->resultOfAdoptVipAnswer(result, pending.answer, pending.question);
}

void AnswerServiceNetImpl::handleAppraiseAnswer(const Notification& notification) {
  Pending pending = take(notification);
  auto result = readCode(notification);
  const Value& info = notification.userInfo();
  // Both values are read back from the info sent with the request. appraise becomes a null Value
  // when absent, and content is passed only when it is a string.
  const Value appraise = info.is_object() && info.contains("appraise") ? info["appraise"] : Value();
  std::optional<std::string> content;
  if (info.is_object() && info.contains("appraiseContent") && info["appraiseContent"].is_string()) {
    content = info["appraiseContent"].get<std::string>();
  }
  if (auto delegate = delegate_.lock()) {
    delegate->resultOfAppraiseAnswer(result, pending.answer, pending.question, appraise, content);
  }
}

void AnswerServiceNetImpl::handleGetVipQuestionStatus(const Notification& notification) {
  // The returned objects are discarded: take is called only to remove the pending entry, since
  // this request keeps no models.
  take(notification);
  auto result = std::make_shared<ServiceResultObject>();
  auto status = AnswerReplyParser::vipQuestionStatus(notification, *result);
  if (auto delegate = delegate_.lock()) delegate->resultOfGetVipQuestionStatus(result, status);
}

}  // namespace kelvo
