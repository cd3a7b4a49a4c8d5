/*
 * The network side of the older question service, created once through getInstance and kept for
 * the life of the process. Each start method checks its input, builds the request values and sends
 * them through requests_ under its own key, along with a Pending record that keeps the objects the
 * reply will need. A reply comes back as a notification under that key: the matching handler takes
 * the Pending back, has QuestionReplyParser fill a fresh result, and reports to delegate_. Bad
 * input never reaches the network; refuse posts a missing-value failure to the same delegate call
 * later, on the main thread. Supplement requests are also listed in pendingSupplies_, so that they
 * can be cancelled per delegate.
 */
#include "qa/legacy/QuestionServiceNetImpl.h"

#include <algorithm>
#include <any>
#include <initializer_list>
#include <utility>

#include "account/model/User.h"
#include "account/session/UserBuffer.h"
#include "account/session/UserCenter.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/Page.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ValueConversion.h"
#include "qa/QaRegistration.h"
#include "qa/legacy/QuestionReplyParser.h"
#include "qa/legacy/QuestionServiceNetImplDelegate.h"
#include "qa/model/KnowledgeQuestion.h"
#include "qa/model/SupplyQuestion.h"
#include "qa/model/UserQuestion.h"
#include "qa/service/FilterUserQuestionsService.h"
#include "qa/service/GetKnowledgeQuestionService.h"
#include "qa/service/GetUserQuestionsService.h"
#include "qa/service/ProposeQuestionService.h"
#include "qa/service/ProposeSupplyService.h"
#include "qa/service/QaReply.h"
#include "qa/subject/SubjectService.h"

namespace kelvo {
namespace {

// Every start method that needs a question id refuses unless the question is non-null and has an
// id that is present and non-empty.
bool hasId(const std::shared_ptr<UserQuestion>& question) {
  return question && question->questionId && !question->questionId->empty();
}

// Reads a number that the request echoed in its info. Info that is not an object, or that lacks
// the key, yields 0, so a reply that lost its info reports offset 0 and limit 0.
std::int64_t infoInteger(const Notification& notification, const char* key) {
  const Value& info = notification.userInfo();
  if (!info.is_object() || !info.contains(key)) return 0;
  return ValueConversion::integerFromValue(info[key]);
}

// Each reply gets its own result object for the parser to fill, so no code or message carries over
// from one reply to the next.
std::shared_ptr<ServiceResultObject> newResult() { return std::make_shared<ServiceResultObject>(); }

// The posting values this service sends: the shared builder's, without the
// photo-search and speed-up values only the newer posting service sends.
Value postingValues(const UserQuestion& question, std::initializer_list<const char*> keys) {
  // Copies only the listed keys that the shared builder produced. A key the builder leaves out is
  // left out here too, not sent as null. For example, the teacher question asks for five keys and
  // sends only those of the five that are present.
  const Value all = ProposeQuestionService::questionValues(question);
  Value values = Value::object();
  for (const char* key : keys) {
    if (all.contains(key)) values[key] = all[key];
  }
  return values;
}

}  // namespace

std::shared_ptr<QuestionServiceNetImpl> QuestionServiceNetImpl::getInstance() {
  // The static local is built once, and its initialization is thread-safe. The constructor is
  // private, so `new` is used instead of make_shared.
  static const std::shared_ptr<QuestionServiceNetImpl> instance = [] {
    std::shared_ptr<QuestionServiceNetImpl> made(new QuestionServiceNetImpl);
    // This must run after a shared_ptr owns the object: observeReplies calls shared_from_this,
    // which fails if called during construction.
    made->observeReplies();
    return made;
  }();
  return instance;
}

// One key for each operation, twelve in all; each reply comes back as a notification under the
// same key it was sent with.
QuestionServiceNetImpl::QuestionServiceNetImpl()
    : requests_(DataManager::getInstance()->dataNetManager(),
                {kProposeQuestionKey, kProposeVipQuestionKey, kSupplyQuestionKey, kSearchQuestionsKey,
                 kViewQuestionsDownKey, kViewQuestionsUpKey, kGetMyQuestionsKey, kGetUserQuestionDetailKey,
                 kGetUserVipQuestionDetailKey, kGetRecommendQuestionsKey, kGetKnowledgeQuestionKey,
                 kGetSupplyQuestionsKey}),
      subjectService_(SubjectService::getInstance()),
      userBuffer_(UserBuffer::getInstance()) {
  registerQa();
}

// Observers are removed by address, which drops every handler that observeReplies added.
QuestionServiceNetImpl::~QuestionServiceNetImpl() { NotificationCenter::defaultCenter()->removeObserver(this); }

// Each reply key goes to exactly one handler. The upward and downward hall replies both go through
// handleViewQuestions, which is told the direction.
void QuestionServiceNetImpl::observeReplies() {
  auto center = NotificationCenter::defaultCenter();
  auto self = shared_from_this();
  center->addObserver(self, &QuestionServiceNetImpl::handleProposeQuestion, kProposeQuestionKey);
  center->addObserver(self, &QuestionServiceNetImpl::handleProposeVipQuestion, kProposeVipQuestionKey);
  center->addObserver(self, &QuestionServiceNetImpl::handleSupplyQuestion, kSupplyQuestionKey);
  center->addObserver(self, &QuestionServiceNetImpl::handleSearchQuestions, kSearchQuestionsKey);
  center->addObserver(self, &QuestionServiceNetImpl::handleViewQuestionsDown, kViewQuestionsDownKey);
  center->addObserver(self, &QuestionServiceNetImpl::handleViewQuestionsUp, kViewQuestionsUpKey);
  center->addObserver(self, &QuestionServiceNetImpl::handleGetMyQuestions, kGetMyQuestionsKey);
  center->addObserver(self, &QuestionServiceNetImpl::handleGetUserQuestionDetail, kGetUserQuestionDetailKey);
  center->addObserver(self, &QuestionServiceNetImpl::handleGetUserVipQuestionDetail, kGetUserVipQuestionDetailKey);
  center->addObserver(self, &QuestionServiceNetImpl::handleGetRecommendQuestions, kGetRecommendQuestionsKey);
  center->addObserver(self, &QuestionServiceNetImpl::handleGetKnowledgeQuestion, kGetKnowledgeQuestionKey);
  center->addObserver(self, &QuestionServiceNetImpl::handleGetSupplyQuestions, kGetSupplyQuestionsKey);
}

// Removes the request's stored objects. If none are found, or they are not a Pending, an empty
// Pending is returned, so every handler must cope with a null question, supply or user.
QuestionServiceNetImpl::Pending QuestionServiceNetImpl::take(const Notification& notification) {
  std::any objects = requests_.take(notification);
  const auto* pending = std::any_cast<Pending>(&objects);
  return pending ? *pending : Pending{};
}

// The failure is delivered asynchronously, so it arrives after the start call has returned, as a
// real reply would. The weak self drops it if the service is gone, and the delegate is looked up
// at delivery time; if none is set then, nothing is reported.
void QuestionServiceNetImpl::refuse(
    std::function<void(QuestionServiceNetImplDelegate& delegate, const QuestionServiceResult& result)> report) {
  dispatchMainAsync([weak = weak_from_this(), report = std::move(report)] {
    auto self = weak.lock();
    if (!self) return;
    if (auto delegate = self->delegate_.lock()) {
      report(*delegate, ServiceResultObject::resultObjectWithCode(QaReply::kMissingValue, QaReply::kMissingValueDetail));
    }
  });
}

// ---- Requests ----

void QuestionServiceNetImpl::startProposeQuestion(const std::shared_ptr<UserQuestion>& question) {
  // With no question there is nothing to send or to fill in, so the failure is reported with a
  // null question.
  if (!question) {
    return refuse([](QuestionServiceNetImplDelegate& d, const QuestionServiceResult& r) {
      d.resultOfProposeQuestion(r, nullptr);
    });
  }
  // The content values go as the request parameters and the info is empty; the question rides in
  // Pending so the reply can update it.
  requests_.send(kProposeQuestionKey, true, ProposeQuestionService::kPath,
                 postingValues(*question, {"course", "grade", "content", "imgUrl", "acceptVoice", "qiuZhuUserIdStrings",
                                           "adwardPibbet"}),
                 Value::object(), Pending{.question = question});
}

void QuestionServiceNetImpl::cancelProposeQuestion() { requests_.cancel(kProposeQuestionKey); }

void QuestionServiceNetImpl::startProposeVipQuestion(const std::shared_ptr<UserQuestion>& question) {
  // Same refusal as the ordinary posting: a null question fails with a null question.
  if (!question) {
    return refuse([](QuestionServiceNetImplDelegate& d, const QuestionServiceResult& r) {
      d.resultOfProposeVipQuestion(r, nullptr);
    });
  }
  // The teacher question carries the ordinary question's content values
  // without the reward or the users asked for help.
  requests_.send(kProposeVipQuestionKey, true, kProposeVipQuestionPath,
                 postingValues(*question, {"course", "grade", "content", "imgUrl", "acceptVoice"}), Value::object(),
                 Pending{.question = question});
}

void QuestionServiceNetImpl::cancelProposeVipQuestion() { requests_.cancel(kProposeVipQuestionKey); }

void QuestionServiceNetImpl::startSupplyQuestion(const std::shared_ptr<SupplyQuestion>& supply,
                                                 const std::shared_ptr<UserQuestion>& question,
                                                 const std::weak_ptr<SupplyQuestionDelegate>& delegate) {
  // The refusal still carries the supplement, the question and the delegate, so the failure can be
  // routed like a real reply.
  if (!supply || !hasId(question)) {
    return refuse([supply, question, delegate](QuestionServiceNetImplDelegate& d, const QuestionServiceResult& r) {
      d.resultOfSupplyQuestion(r, supply, question, delegate);
    });
  }
  Value values = ProposeSupplyService::supplyValues(*question->questionId, *supply);
  // This service always sends the text, empty when there is none.
  if (!values.contains("content")) values["content"] = "";
  // The send's returned info is kept so that cancelSupplyQuestion can find this request again
  // later.
  pendingSupplies_.push_back(requests_.send(kSupplyQuestionKey, true, ProposeSupplyService::kPath, values, Value::object(),
                                  Pending{.question = question, .supply = supply, .supplyDelegate = delegate}));
}

// A null delegate matches nothing. A delegate is matched by comparing the address of what each
// request's weak delegate locks to, so requests whose delegate has already expired never match and
// stay listed until their reply comes.
void QuestionServiceNetImpl::cancelSupplyQuestion(const SupplyQuestionDelegate* delegate) {
  if (!delegate) return;
  // Matches are collected first and stopped afterwards, because erasing from pendingSupplies_
  // inside the range loop would invalidate its iterators.
  std::vector<NetworkUserInfo> stopped;
  for (const NetworkUserInfo& info : pendingSupplies_) {
    const std::any* objects = requests_.find(info.get());
    const auto* pending = objects ? std::any_cast<Pending>(objects) : nullptr;
    if (pending && pending->supplyDelegate.lock().get() == delegate) stopped.push_back(info);
  }
  for (const NetworkUserInfo& info : stopped) {
    requests_.stop(info);
    // A stopped request never replies: its info (and the delegate it holds)
    // must leave the pending list here or stay for the life of the process.
    std::erase(pendingSupplies_, info);
  }
}

void QuestionServiceNetImpl::startSearchQuestions(const std::optional<std::string>& keyword, std::int64_t offset,
                                                  std::int64_t limit, std::int64_t type, std::int64_t grade,
                                                  std::int64_t subject) {
  // A missing keyword and an empty one are treated alike: both are refused before any request is
  // made.
  const std::string kw = keyword.value_or(std::string());
  if (kw.empty()) {
    return refuse([kw, offset, limit, type, grade, subject](QuestionServiceNetImplDelegate& d,
                                                            const QuestionServiceResult& r) {
      d.resultOfSearchQuestions(r, {}, nullptr, kw, offset, limit, type, grade, subject);
    });
  }
  // The request manager percent-encodes the query itself: escaping the
  // keyword here too would send it encoded twice.
  const Value values{{"kw", kw},       {"offset", offset}, {"limit", limit},
                     {"type", type},   {"grade", grade},   {"subject", subject}};
  // The same values serve as the parameters and as the echoed info; handleSearchQuestions reads
  // the keyword and numbers back from the info, so nothing is kept in Pending.
  requests_.send(kSearchQuestionsKey, false, kSearchQuestionsPath, values, values, Pending{});
}

void QuestionServiceNetImpl::cancelSearchQuestions() { requests_.cancel(kSearchQuestionsKey); }

void QuestionServiceNetImpl::startViewQuestions(const SubjectList& filters, std::int64_t offset, std::int64_t limit,
                                                bool upwards, bool forAward, bool withoutAnswer) {
  // The info carries offset and limit for the reply, with the two flags stored as 0 or 1. The
  // filters are not in the info, so they travel in Pending instead.
  const Value values = FilterUserQuestionsService::hallValues(offset, limit, filters, forAward, withoutAnswer);
  const Value info{{"offset", offset},
                   {"limit", limit},
                   {"forAward", forAward ? 1 : 0},
                   {"withoutAnswer", withoutAnswer ? 1 : 0}};
  // The direction picks both the key and the path, so an upward and a downward load are separate
  // requests that can be pending together.
  requests_.send(upwards ? kViewQuestionsUpKey : kViewQuestionsDownKey, false,
       upwards ? kViewQuestionsUpPath : FilterUserQuestionsService::kPath, values, info, Pending{.filters = filters});
}

void QuestionServiceNetImpl::cancelViewQuestions(bool upwards) {
  // Cancels only the given direction; a pending load in the other direction is left running.
  requests_.cancel(upwards ? kViewQuestionsUpKey : kViewQuestionsDownKey);
}

void QuestionServiceNetImpl::startGetMyQuestions(std::int64_t offset, std::int64_t limit) {
  const auto user = UserCenter::myUserCenter()->myUser();
  // Refused when nobody is logged in, or when the logged-in user has an empty id.
  if (!user || user->userId.empty()) {
    return refuse([offset, limit](QuestionServiceNetImplDelegate& d, const QuestionServiceResult& r) {
      d.resultOfGetMyQuestions(r, {}, offset, limit);
    });
  }
  const Value values = GetUserQuestionsService::userQuestionValues(user->userId, static_cast<std::uint64_t>(offset),
                                                                   static_cast<std::uint64_t>(limit));
  // The user is kept in Pending for the parser. Offset and limit are echoed in the info for the
  // reply.
  requests_.send(kGetMyQuestionsKey, false, GetUserQuestionsService::kPath, values, values, Pending{.user = user});
}

void QuestionServiceNetImpl::cancelGetMyQuestions() { requests_.cancel(kGetMyQuestionsKey); }

void QuestionServiceNetImpl::startGetUserQuestionDetail(const std::shared_ptr<UserQuestion>& question) {
  if (!hasId(question)) {
    return refuse([question](QuestionServiceNetImplDelegate& d, const QuestionServiceResult& r) {
      d.resultOfGetUserQuestionDetail(r, question);
    });
  }
  // The id is sent under "qid"; the question is kept so the parser can write the detail into it.
  requests_.send(kGetUserQuestionDetailKey, false, kUserQuestionDetailPath, Value{{"qid", *question->questionId}},
       Value::object(), Pending{.question = question});
}

void QuestionServiceNetImpl::cancelGetUserQuestionDetail() { requests_.cancel(kGetUserQuestionDetailKey); }

void QuestionServiceNetImpl::startGetUserVipQuestionDetail(const std::shared_ptr<UserQuestion>& question) {
  if (!hasId(question)) {
    return refuse([question](QuestionServiceNetImplDelegate& d, const QuestionServiceResult& r) {
      d.resultOfGetUserVipQuestionDetail(r, question);
    });
  }
  // Same as the ordinary detail request, but with its own path and its own parameter name for the
  // id.
  requests_.send(kGetUserVipQuestionDetailKey, false, kUserVipQuestionDetailPath, Value{{"wenTiId", *question->questionId}},
       Value::object(), Pending{.question = question});
}

void QuestionServiceNetImpl::cancelGetUserVipQuestionDetail() { requests_.cancel(kGetUserVipQuestionDetailKey); }

void QuestionServiceNetImpl::startGetSupplyQuestions(const std::shared_ptr<UserQuestion>& question) {
  if (!hasId(question)) {
    return refuse([question](QuestionServiceNetImplDelegate& d, const QuestionServiceResult& r) {
      d.resultOfGetSupplyQuestions(r, {}, question);
    });
  }
  // Always asks for the first page of four supplements, whatever the caller already has.
  requests_.send(kGetSupplyQuestionsKey, false, kSupplyQuestionsPath,
       Value{{"qid", *question->questionId}, {"offset", 0}, {"limit", 4}}, Value::object(),
       Pending{.question = question});
}

void QuestionServiceNetImpl::cancelGetSupplyQuestions() { requests_.cancel(kGetSupplyQuestionsKey); }

void QuestionServiceNetImpl::startGetRecommendQuestions(const std::shared_ptr<UserQuestion>& question) {
  if (!hasId(question)) {
    return refuse([question](QuestionServiceNetImplDelegate& d, const QuestionServiceResult& r) {
      d.resultOfGetRecommendQuestions(r, nullptr, {}, question);
    });
  }
  // The question is kept only so the reply can name it; the recommendations arrive as separate
  // bank questions.
  requests_.send(kGetRecommendQuestionsKey, false, kRecommendQuestionsPath, Value{{"qid", *question->questionId}},
       Value::object(), Pending{.question = question});
}

void QuestionServiceNetImpl::cancelGetRecommendQuestions() { requests_.cancel(kGetRecommendQuestionsKey); }

void QuestionServiceNetImpl::startGetKnowledgeQuestion(const std::optional<std::string>& questionId) {
  // A missing or empty id fails with nullopt text.
  if (!questionId || questionId->empty()) {
    return refuse([](QuestionServiceNetImplDelegate& d, const QuestionServiceResult& r) {
      d.resultOfGetKnowledgeQuestion(r, std::nullopt);
    });
  }
  // Nothing is kept in Pending, since the reply hands back only the text.
  requests_.send(kGetKnowledgeQuestionKey, false, GetKnowledgeQuestionService::kPath, Value{{"sysqid", *questionId}},
       Value::object(), Pending{});
}

void QuestionServiceNetImpl::cancelGetKnowledgeQuestion() { requests_.cancel(kGetKnowledgeQuestionKey); }

// ---- Replies ----

void QuestionServiceNetImpl::handleProposeQuestion(const Notification& notification) {
  // The parser writes into the kept question in place. If the Pending was lost, the result stays
  // as created and the question is reported as null.
  Pending pending = take(notification);
  auto result = newResult();
  if (pending.question) {
    QuestionReplyParser::proposeQuestion(notification, *pending.question, *result);
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfProposeQuestion(result, pending.question);
}

void QuestionServiceNetImpl::handleProposeVipQuestion(const Notification& notification) {
  Pending pending = take(notification);
  auto result = newResult();
  if (pending.question) {
    QuestionReplyParser::proposeVipQuestion(notification, *pending.question, *result);
  }
  if (auto delegate = delegate_.lock()) delegate->resultOfProposeVipQuestion(result, pending.question);
}

void QuestionServiceNetImpl::handleSupplyQuestion(const Notification& notification) {
  // The request has answered: its info leaves the pending list first.
  std::erase_if(pendingSupplies_,
                [&](const NetworkUserInfo& info) { return info.get() == notification.userInfoPtr.get(); });
  // The Pending holds the request's own delegate, which is passed on even if it has expired; the
  // receiver decides what to do with it.
  Pending pending = take(notification);
  auto result = newResult();
  // Without a kept supplement the parser is skipped, so an unmodified result is reported.
  if (pending.supply) QuestionReplyParser::supplyQuestion(notification, *pending.supply, *result);
  if (auto delegate = delegate_.lock()) {
    delegate->resultOfSupplyQuestion(result, pending.supply, pending.question, pending.supplyDelegate);
  }
}

void QuestionServiceNetImpl::handleSearchQuestions(const Notification& notification) {
  // Called only to release the stored request; everything this reply needs comes from the echoed
  // info.
  take(notification);
  auto result = newResult();
  auto found = QuestionReplyParser::searchQuestions(notification, *result);
  const Value& info = notification.userInfo();
  // A missing or non-string keyword in the info is reported as an empty keyword.
  const std::string keyword =
      info.is_object() && info.contains("kw") && info["kw"].is_string() ? info["kw"].get<std::string>() : "";
  if (auto delegate = delegate_.lock()) {
    // If parsing failed, the list is empty and the page is null, but the search's parameters are
    // still reported.
    delegate->resultOfSearchQuestions(result, found ? found->list : std::vector<std::shared_ptr<Question>>{},
                                      found ? found->page : nullptr, keyword, infoInteger(notification, "offset"),
                                      infoInteger(notification, "limit"), infoInteger(notification, "type"),
                                      infoInteger(notification, "grade"), infoInteger(notification, "subject"));
  }
}

void QuestionServiceNetImpl::handleViewQuestionsDown(const Notification& notification) {
  handleViewQuestions(notification, false);
}

void QuestionServiceNetImpl::handleViewQuestionsUp(const Notification& notification) {
  handleViewQuestions(notification, true);
}

// The direction comes from which handler was called, not from the reply. The filters come from
// Pending, and offset and limit from the info.
void QuestionServiceNetImpl::handleViewQuestions(const Notification& notification, bool upwards) {
  Pending pending = take(notification);
  auto result = newResult();
  auto questions = QuestionReplyParser::viewQuestions(notification, *result);
  if (auto delegate = delegate_.lock()) {
    delegate->resultOfViewQuestions(result, questions.value_or(UserQuestionList{}), pending.filters,
                                    infoInteger(notification, "offset"), infoInteger(notification, "limit"), upwards);
  }
}

void QuestionServiceNetImpl::handleGetMyQuestions(const Notification& notification) {
  Pending pending = take(notification);
  auto result = newResult();
  // The user the request was made for is passed to the parser; it is null if the Pending was lost.
  auto questions = QuestionReplyParser::myQuestions(notification, pending.user, *result);
  if (auto delegate = delegate_.lock()) {
    delegate->resultOfGetMyQuestions(result, questions.value_or(UserQuestionList{}),
                                     infoInteger(notification, "offset"), infoInteger(notification, "limit"));
  }
}

void QuestionServiceNetImpl::handleGetUserQuestionDetail(const Notification& notification) {
  Pending pending = take(notification);
  auto result = newResult();
  if (pending.question) QuestionReplyParser::questionDetail(notification, *pending.question, *result);
  if (auto delegate = delegate_.lock()) delegate->resultOfGetUserQuestionDetail(result, pending.question);
}

void QuestionServiceNetImpl::handleGetUserVipQuestionDetail(const Notification& notification) {
  Pending pending = take(notification);
  auto result = newResult();
  if (pending.question) QuestionReplyParser::vipQuestionDetail(notification, *pending.question, *result);
  if (auto delegate = delegate_.lock()) delegate->resultOfGetUserVipQuestionDetail(result, pending.question);
}

// If parsing failed, recommend is null and related is empty; the question still comes from
// Pending.
void QuestionServiceNetImpl::handleGetRecommendQuestions(const Notification& notification) {
  Pending pending = take(notification);
  auto result = newResult();
  auto found = QuestionReplyParser::recommendQuestions(notification, *result);
  if (auto delegate = delegate_.lock()) {
    delegate->resultOfGetRecommendQuestions(result, found ? found->recommend : nullptr,
                                            found ? found->related : std::vector<std::shared_ptr<KnowledgeQuestion>>{},
                                            pending.question);
  }
}

void QuestionServiceNetImpl::handleGetKnowledgeQuestion(const Notification& notification) {
  // Releases the stored request, which held only an empty Pending.
  take(notification);
  auto result = newResult();
  auto json = QuestionReplyParser::knowledgeQuestion(notification, *result);
  if (auto delegate = delegate_.lock()) delegate->resultOfGetKnowledgeQuestion(result, json);
}

void QuestionServiceNetImpl::handleGetSupplyQuestions(const Notification& notification) {
  Pending pending = take(notification);
  auto result = newResult();
  // The parser is given the kept question, which may be null, together with the supplements it
  // returns. A failed parse is reported as an empty list.
  auto supplies = QuestionReplyParser::supplyQuestions(notification, pending.question, *result);
  if (auto delegate = delegate_.lock()) {
    delegate->resultOfGetSupplyQuestions(result, supplies.value_or(std::vector<std::shared_ptr<SupplyQuestion>>{}),
                                         pending.question);
  }
}

}  // namespace kelvo
