/*
 * Forwards each answer operation to the shared network side, tagging every request with the
 * address of the delegate that holds its slot at start. It turns each network result back into
 * model updates and a call on whichever delegate holds the slot when the result arrives. The
 * holder forms pair cancelForHolder with clearIfHeldBy, so a leaving screen stops only its own
 * requests and empties the slot only while it still holds it. Outcomes count as successes through
 * succeeded: a result present with code 0. Adoption and appraisal outcomes change the models and
 * log before report looks for a delegate; the other kinds go straight to report. getInstance is
 * what installs the facade as the network side's delegate.
 */
#include "qa/legacy/AnswerService.h"

#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/ValueConversion.h"
#include "qa/legacy/AnswerServiceNetImpl.h"
#include "qa/model/Discuss.h"
#include "qa/model/Praise.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"

namespace kelvo {
namespace {

// A null result counts as a failure, as does any nonzero code, so a reply with code 1 goes to the
// failure call.
bool succeeded(const AnswerServiceResult& result) { return result && result->code == 0; }

// The event id doubles as its label, so each event is logged as the pair (id, id).
void logEvent(const char* event) { KXUMSAgent::getInstance()->logEvent(event, event); }

// Calls the success or the failure call of the delegate of a kind that does
// nothing without one.
template <typename Delegate, typename Success, typename Failure>
void report(const std::weak_ptr<Delegate>& weak, const AnswerServiceResult& result, Success success, Failure failure) {
  // Holding the locked pointer keeps the delegate alive through the call, even if its last owner
  // releases it meanwhile.
  auto delegate = weak.lock();
  // An expired or never-set slot drops the outcome silently, which is why callers that must update
  // models do it before calling report.
  if (!delegate) return;
  if (succeeded(result)) {
    success(*delegate);
  } else {
    failure(*delegate);
  }
}

// The caller holding a slot, as the requests started now remember it; null
// when the slot is empty.
template <typename Delegate>
const void* holderOf(const std::weak_ptr<Delegate>& slot) {
  // Only the address is kept, as an untyped key, and the temporary lock ends at once, so the
  // request does not keep the delegate alive; an empty or expired slot gives null.
  return static_cast<const void*>(slot.lock().get());
}

// Empties the slot only when it currently points at holder. A screen leaving after another screen
// took the slot leaves the newer delegate in place. An already expired slot is left as it is,
// since the lock yields null.
template <typename Delegate>
void clearIfHeldBy(std::weak_ptr<Delegate>& slot, const Delegate* holder) {
  const auto held = slot.lock();
  if (held && held.get() == holder) slot.reset();
}

}  // namespace

std::shared_ptr<AnswerService> AnswerService::getInstance() {
  // The function-local static runs the lambda once, so every caller shares one instance for the
  // life of the process.
  static const std::shared_ptr<AnswerService> instance = [] {
    // Plain new rather than make_shared, because the constructor is private.
    std::shared_ptr<AnswerService> made(new AnswerService);
    // setDelegate needs a shared_ptr to the finished object, which cannot be had from inside the
    // constructor, so it is done here right after construction.
    made->netImpl_->setDelegate(made);
    return made;
  }();
  return instance;
}

// The network side is fetched once and kept for the facade's whole lifetime.
AnswerService::AnswerService() : netImpl_(AnswerServiceNetImpl::getInstance()) {}
AnswerService::~AnswerService() = default;

bool AnswerService::startPraiseUserAnswer(const std::shared_ptr<UserAnswer>& answer) {
  // A logged-out user is turned away here, returning false without touching the network; otherwise
  // the network side's own answer is returned.
  if (!UserCenter::myUserCenter()->isLoggedIn()) return false;
  return netImpl_->startPraiseUserAnswer(answer, holderOf(praiseUserAnswerDelegate));
}

void AnswerService::cancelAllPraiseUserAnswer() { netImpl_->cancelAllPraiseUserAnswer(); }

void AnswerService::startAdoptBestAnswer(const std::shared_ptr<UserAnswer>& answer,
                                         const std::shared_ptr<UserQuestion>& question,
                                         const std::shared_ptr<UserMoney>& extra) {
  netImpl_->startAdoptBestAnswer(answer, question, extra, holderOf(adoptBestAnswerDelegate));
}

void AnswerService::cancelAdoptBestAnswer() { netImpl_->cancelAdoptBestAnswer(); }

void AnswerService::startReportAnswer(const std::shared_ptr<UserAnswer>& answer, const std::string& reason) {
  netImpl_->startReportAnswer(answer, reason, holderOf(reportAnswerDelegate));
}

void AnswerService::cancelReportAnswer() { netImpl_->cancelReportAnswer(); }

void AnswerService::startDeleteAnswer(const std::shared_ptr<UserAnswer>& answer) {
  netImpl_->startDeleteAnswer(answer, holderOf(deleteAnswerDelegate));
}

void AnswerService::cancelDeleteAnswer() { netImpl_->cancelDeleteAnswer(); }

void AnswerService::startReportDiscuss(const std::shared_ptr<Discuss>& entry, const std::string& reason) {
  netImpl_->startReportDiscuss(entry, reason, holderOf(reportDiscussDelegate));
}

void AnswerService::cancelReportDiscuss() { netImpl_->cancelReportDiscuss(); }

void AnswerService::startGetVipQSDetails(const std::shared_ptr<UserAnswer>& answer, std::int64_t offset,
                                         std::int64_t limit) {
  netImpl_->startGetVipQSDetails(answer, offset, limit, holderOf(getVipQSDetailsDelegate));
}

void AnswerService::cancelGetVipQSDetails() { netImpl_->cancelGetVipQSDetails(); }

bool AnswerService::startAddReply(const std::shared_ptr<Discuss>& entry, const std::shared_ptr<UserAnswer>& answer) {
  // An empty user means nobody is logged in, so the call returns false and leaves the entry
  // unchanged.
  const auto& user = UserCenter::myUserCenter()->myUser();
  if (!user) return false;
  // The entry is stamped before sending, so the network side and the delegate see the sender as
  // its inquirer; a null entry is still passed on.
  if (entry) entry->inquirer = user;
  return netImpl_->startAddReply(entry, answer, holderOf(addReplyDelegate));
}

void AnswerService::cancelAddReply() { netImpl_->cancelAddReply(); }

void AnswerService::startAdoptVipAnswer(const std::shared_ptr<UserAnswer>& answer,
                                        const std::shared_ptr<UserQuestion>& question) {
  // Logged at start, whether or not the request later succeeds.
  logEvent(kAdoptVipAnswerEvent);
  netImpl_->startAdoptVipAnswer(answer, question, holderOf(adoptVipAnswerDelegate));
}

void AnswerService::cancelAdoptVipAnswer() { netImpl_->cancelAdoptVipAnswer(); }

void AnswerService::startAppraiseAnswer(const std::shared_ptr<UserAnswer>& answer,
                                        const std::shared_ptr<UserQuestion>& question, const Value& appraise,
                                        const std::optional<std::string>& content) {
  // Logged at start, before the outcome is known; the satisfied or dissatisfied event follows only
  // on success.
  logEvent(kAppraiseEvent);
  netImpl_->startAppraiseAnswer(answer, question, appraise, content, holderOf(appraiseAnswerDelegate));
}

void AnswerService::cancelAppraiseAnswer() { netImpl_->cancelAppraiseAnswer(); }

void AnswerService::startGetVipQuestionStatus(const std::optional<std::string>& questionId) {
  netImpl_->startGetVipQuestionStatus(questionId, holderOf(getVipQuestionStatusDelegate));
}

void AnswerService::cancelGetVipQuestionStatus() { netImpl_->cancelGetVipQuestionStatus(); }


// ---- Holder forms ----

void AnswerService::cancelPraiseUserAnswer(const PraiseUserAnswerDelegate* holder) {
  // Cancels only the requests tagged with this holder's address at start; requests that other
  // screens started through the same slot keep running.
  netImpl_->cancelForHolder(AnswerServiceNetImpl::kPraiseUserAnswerKey, holder);
}

// Safe to call after another screen has taken the slot, since the slot is left alone unless it
// still points at holder.
void AnswerService::clearPraiseUserAnswerDelegate(const PraiseUserAnswerDelegate* holder) {
  clearIfHeldBy(praiseUserAnswerDelegate, holder);
}

void AnswerService::cancelAdoptBestAnswer(const AdoptBestAnswerDelegate* holder) {
  netImpl_->cancelForHolder(AnswerServiceNetImpl::kAdoptBestAnswerKey, holder);
}

void AnswerService::clearAdoptBestAnswerDelegate(const AdoptBestAnswerDelegate* holder) {
  clearIfHeldBy(adoptBestAnswerDelegate, holder);
}

void AnswerService::cancelReportAnswer(const ReportAnswerDelegate* holder) {
  netImpl_->cancelForHolder(AnswerServiceNetImpl::kReportAnswerKey, holder);
}

void AnswerService::clearReportAnswerDelegate(const ReportAnswerDelegate* holder) {
  clearIfHeldBy(reportAnswerDelegate, holder);
}

void AnswerService::cancelDeleteAnswer(const DeleteAnswerDelegate* holder) {
  netImpl_->cancelForHolder(AnswerServiceNetImpl::kDeleteAnswerKey, holder);
}

void AnswerService::clearDeleteAnswerDelegate(const DeleteAnswerDelegate* holder) {
  clearIfHeldBy(deleteAnswerDelegate, holder);
}

void AnswerService::cancelReportDiscuss(const ReportDiscussDelegate* holder) {
  netImpl_->cancelForHolder(AnswerServiceNetImpl::kReportDiscussKey, holder);
}

void AnswerService::clearReportDiscussDelegate(const ReportDiscussDelegate* holder) {
  clearIfHeldBy(reportDiscussDelegate, holder);
}

void AnswerService::cancelGetVipQSDetails(const GetVipQSDetailsDelegate* holder) {
  netImpl_->cancelForHolder(AnswerServiceNetImpl::kGetVipQSDetailsKey, holder);
}

void AnswerService::clearGetVipQSDetailsDelegate(const GetVipQSDetailsDelegate* holder) {
  clearIfHeldBy(getVipQSDetailsDelegate, holder);
}

void AnswerService::cancelAddReply(const AddReplyDelegate* holder) {
  netImpl_->cancelForHolder(AnswerServiceNetImpl::kAddReplyKey, holder);
}

void AnswerService::clearAddReplyDelegate(const AddReplyDelegate* holder) { clearIfHeldBy(addReplyDelegate, holder); }

void AnswerService::cancelAdoptVipAnswer(const AdoptVipAnswerDelegate* holder) {
  netImpl_->cancelForHolder(AnswerServiceNetImpl::kAdoptVipAnswerKey, holder);
}

void AnswerService::clearAdoptVipAnswerDelegate(const AdoptVipAnswerDelegate* holder) {
  clearIfHeldBy(adoptVipAnswerDelegate, holder);
}

void AnswerService::cancelAppraiseAnswer(const AppraiseAnswerDelegate* holder) {
  netImpl_->cancelForHolder(AnswerServiceNetImpl::kAppraiseAnswerKey, holder);
}

void AnswerService::clearAppraiseAnswerDelegate(const AppraiseAnswerDelegate* holder) {
  clearIfHeldBy(appraiseAnswerDelegate, holder);
}

void AnswerService::cancelGetVipQuestionStatus(const GetVipQuestionStatusDelegate* holder) {
  netImpl_->cancelForHolder(AnswerServiceNetImpl::kGetVipQuestionStatusKey, holder);
}

void AnswerService::clearGetVipQuestionStatusDelegate(const GetVipQuestionStatusDelegate* holder) {
  clearIfHeldBy(getVipQuestionStatusDelegate, holder);
}

// ---- Outcomes ----

void AnswerService::resultOfPraiseUserAnswer(const AnswerServiceResult& result,
                                             const std::shared_ptr<UserAnswer>& answer) {
  // Unlike adoption, praise changes the model only when a delegate is set; without one the
  // answer's count stays as it was.
  auto delegate = praiseUserAnswerDelegate.lock();
  if (!delegate) return;
  if (!succeeded(result)) return delegate->didPraiseUserAnswerFail(result, answer);
  if (answer) {
    // A missing praise record is created so the count can start from its default value. For
    // example, praiseCnt 4 becomes 5 and further praise is disabled for that answer.
    if (!answer->praise) answer->praise = std::make_shared<Praise>();
    answer->praise->isEnablePraise = false;
    answer->praise->praiseCnt += 1;
  }
  delegate->didPraiseUserAnswerSuccess(answer);
  // Logged after the delegate's success call, so only on a success with a delegate present.
  logEvent(kPraiseEvent);
}

void AnswerService::resultOfAdoptBestAnswer(const AnswerServiceResult& result,
                                            const std::shared_ptr<UserAnswer>& answer,
                                            const std::shared_ptr<UserQuestion>& question,
                                            const std::shared_ptr<UserMoney>& extra, std::int64_t returnPibbet,
                                            std::int64_t awardJiFen) {
  // Logged on every outcome, failures included, before any check for a delegate.
  logEvent(kAdoptBestAnswerEvent);
  if (succeeded(result)) {
    // On success the answer is marked adopted and the question's adoption count rises by one (0
    // becomes 1), even with no delegate set.
    if (answer) answer->isAdopted = true;
    if (question) question->adoptCnt += 1;
  }
  // The lambdas capture by reference, which holds because report calls them before this function
  // returns.
  report(adoptBestAnswerDelegate, result,
         [&](AdoptBestAnswerDelegate& d) { d.didAdoptBestAnswerSuccess(answer, question, extra, returnPibbet, awardJiFen); },
         [&](AdoptBestAnswerDelegate& d) { d.didAdoptBestAnswerFail(result, answer, question); });
}

void AnswerService::resultOfReportAnswer(const AnswerServiceResult& result,
                                         const std::shared_ptr<UserAnswer>& answer) {
  report(reportAnswerDelegate, result, [&](ReportAnswerDelegate& d) { d.didReportAnswerSuccess(answer); },
         [&](ReportAnswerDelegate& d) { d.didReportAnswerFail(result, answer); });
}

void AnswerService::resultOfDeleteAnswer(const AnswerServiceResult& result,
                                         const std::shared_ptr<UserAnswer>& answer) {
  report(deleteAnswerDelegate, result, [&](DeleteAnswerDelegate& d) { d.didDeleteAnswerSuccess(answer); },
         [&](DeleteAnswerDelegate& d) { d.didDeleteAnswerFail(result, answer); });
}

void AnswerService::resultOfReportDiscuss(const AnswerServiceResult& result, const std::shared_ptr<Discuss>& entry) {
  report(reportDiscussDelegate, result, [&](ReportDiscussDelegate& d) { d.didReportDiscussSuccess(entry); },
         [&](ReportDiscussDelegate& d) { d.didReportDiscussFail(result, entry); });
}

void AnswerService::resultOfGetVipQSDetails(const AnswerServiceResult& result,
                                            const std::shared_ptr<UserAnswer>& answer, const DiscussList& replies,
                                            const std::shared_ptr<VipQuestionStatus>& status, std::int64_t offset,
                                            std::int64_t limit, const std::optional<std::string>& appraiseContent,
                                            const std::optional<std::string>& appraiseTime,
                                            const std::shared_ptr<TeacherInfo>& teacherInfo) {
  // Offset and limit are passed back unchanged on both paths, tying the outcome to the page that
  // was requested.
  report(
      getVipQSDetailsDelegate, result,
      [&](GetVipQSDetailsDelegate& d) {
        d.didGetVipQSDetailsSuccess(replies, answer, status, offset, limit, appraiseContent, appraiseTime, teacherInfo);
      },
      [&](GetVipQSDetailsDelegate& d) { d.didGetVipQSDetailsFail(result, answer, offset, limit); });
}

void AnswerService::resultOfAddReply(const AnswerServiceResult& result, const std::shared_ptr<Discuss>& entry,
                                     const std::shared_ptr<UserAnswer>& answer) {
  report(addReplyDelegate, result, [&](AddReplyDelegate& d) { d.didAddReplySuccess(entry, answer); },
         [&](AddReplyDelegate& d) { d.didAddReplyFail(result, entry, answer); });
}

void AnswerService::resultOfAdoptVipAnswer(const AnswerServiceResult& result,
                                           const std::shared_ptr<UserAnswer>& answer,
                                           const std::shared_ptr<UserQuestion>& question) {
  // A teacher answer adoption sets the count to 1 rather than adding to it. It also stores
  // appraisedType 1, the same value a satisfied appraisal stores.
  if (succeeded(result)) {
    if (answer) answer->isAdopted = true;
    if (question) {
      question->adoptCnt = 1;
      question->appraisedType = 1;
    }
  }
  report(adoptVipAnswerDelegate, result,
         [&](AdoptVipAnswerDelegate& d) { d.didAdoptVipAnswerSuccess(answer, question); },
         [&](AdoptVipAnswerDelegate& d) { d.didAdoptVipAnswerFail(result, answer, question); });
}

void AnswerService::resultOfAppraiseAnswer(const AnswerServiceResult& result,
                                           const std::shared_ptr<UserAnswer>& answer,
                                           const std::shared_ptr<UserQuestion>& question, const Value& appraise,
                                           const std::optional<std::string>& content) {
  if (succeeded(result)) {
    // The appraisal may come as text or a number, and its integer value becomes the question's
    // appraisedType. For example, "2" stores 2 and logs the dissatisfied event; other values are
    // stored but log no extra event.
    const std::int64_t value = ValueConversion::integerFromValue(appraise);
    if (question) question->appraisedType = value;
    if (value == 1) logEvent(kAppraiseSatisfiedEvent);
    if (value == 2) logEvent(kAppraiseDissatisfiedEvent);
  }
  // The delegate receives appraise as it was passed, not the converted integer.
  report(appraiseAnswerDelegate, result,
         [&](AppraiseAnswerDelegate& d) { d.didAppraiseAnswerSuccess(answer, question, appraise, content); },
         [&](AppraiseAnswerDelegate& d) { d.didAppraiseAnswerFail(result, answer, question, appraise, content); });
}

void AnswerService::resultOfGetVipQuestionStatus(const AnswerServiceResult& result,
                                                 const std::shared_ptr<VipQuestionStatus>& status) {
  // Any model change for the status is left to the delegate; nothing here is updated.
  report(getVipQuestionStatusDelegate, result,
         [&](GetVipQuestionStatusDelegate& d) { d.didGetVipQuestionStatusSuccess(status); },
         [&](GetVipQuestionStatusDelegate& d) { d.didGetVipQuestionStatusFail(result); });
}

}  // namespace kelvo
