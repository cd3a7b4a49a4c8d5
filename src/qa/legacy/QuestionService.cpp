/*
 * QuestionService is one shared object that hands each start and cancel call to the shared
 * QuestionServiceNetImpl and turns each outcome into a success or failure call on the delegate
 * registered for that request kind. getInstance must be the way it is made, because only there is
 * the service set as the net impl's delegate. Outcomes reach it through the resultOf methods.
 * Those methods hold each delegate only weakly and drop the outcome if the delegate is gone.
 * Proposing, supplying and fetching one's own questions are skipped entirely when no user is
 * logged in.
 */
#include "qa/legacy/QuestionService.h"

#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/legacy/QuestionServiceNetImpl.h"
#include "qa/model/UserQuestion.h"
#include "social/ShareCenter.h"

namespace kelvo {
namespace {

// A missing result counts as failure, and only code 0 is success. The parser's -2049 (reply lacks
// required keys) and -2048 (detail of another question) both end up on the failure path.
bool succeeded(const QuestionServiceResult& result) { return result && result->code == 0; }

// Read fresh on every call, so a logout between a start and its outcome is not seen here.
bool loggedIn() { return UserCenter::myUserCenter()->isLoggedIn(); }

}  // namespace

// The function-local static is built once, on the first call, and every later call returns that
// same pointer.
std::shared_ptr<QuestionService> QuestionService::getInstance() {
  static const std::shared_ptr<QuestionService> instance = [] {
    std::shared_ptr<QuestionService> made(new QuestionService);
    // The net impl is given the service as its delegate. This happens here rather than in the
    // constructor because it needs the owning shared_ptr, which does not exist yet while the
    // constructor runs.
    made->netImpl_->setDelegate(made);
    return made;
  }();
  return instance;
}

// The service holds the net impl's own shared instance, so every QuestionService call reaches the
// same network object.
QuestionService::QuestionService() : netImpl_(QuestionServiceNetImpl::getInstance()) {}
QuestionService::~QuestionService() = default;

void QuestionService::startProposeQuestion(const std::shared_ptr<UserQuestion>& question) {
  // When logged out, this returns without calling the net impl or any delegate, so the caller
  // hears nothing back.
  if (!loggedIn()) return;
  // The current user is stamped as proposer before the request is sent. A null question skips the
  // stamp but is still passed on.
  if (question) question->proposer = UserCenter::myUserCenter()->myUser();
  netImpl_->startProposeQuestion(question);
}

void QuestionService::cancelProposeQuestion() { netImpl_->cancelProposeQuestion(); }

void QuestionService::startProposeVipQuestion(const std::shared_ptr<UserQuestion>& question) {
  if (!loggedIn()) return;
  // The same proposer stamp as the plain propose path, for the paid kind.
  if (question) question->proposer = UserCenter::myUserCenter()->myUser();
  netImpl_->startProposeVipQuestion(question);
}

void QuestionService::cancelProposeVipQuestion() { netImpl_->cancelProposeVipQuestion(); }

void QuestionService::startSupplyQuestion(const std::shared_ptr<SupplyQuestion>& supply,
                                          const std::shared_ptr<UserQuestion>& question,
                                          const std::shared_ptr<SupplyQuestionDelegate>& delegate) {
  // The delegate comes with each call rather than from a stored field, so separate supplements can
  // report to different listeners.
  if (!loggedIn()) return;
  netImpl_->startSupplyQuestion(supply, question, delegate);
}

void QuestionService::cancelSupplyQuestion(const SupplyQuestionDelegate* delegate) {
  // The cancel is matched by the delegate's address, so it must be the same object that was passed
  // to startSupplyQuestion.
  netImpl_->cancelSupplyQuestion(delegate);
}

void QuestionService::startSearchQuestions(const std::optional<std::string>& keyword, std::int64_t offset,
                                           std::int64_t limit, std::int64_t type, std::int64_t grade,
                                           std::int64_t subject) {
  // Searches need no login, and the keyword may be absent.
  netImpl_->startSearchQuestions(keyword, offset, limit, type, grade, subject);
}

void QuestionService::cancelSearchQuestions() { netImpl_->cancelSearchQuestions(); }

void QuestionService::startViewQuestions(const SubjectList& filters, std::int64_t offset, std::int64_t limit,
                                         bool upwards, bool forAward, bool withoutAnswer) {
  // Viewing the hall is not gated on login. Its cancel takes the direction, so an upward and a
  // downward load are cancelled separately.
  netImpl_->startViewQuestions(filters, offset, limit, upwards, forAward, withoutAnswer);
}

void QuestionService::cancelViewQuestions(bool upwards) { netImpl_->cancelViewQuestions(upwards); }

void QuestionService::startGetMyQuestions(std::int64_t offset, std::int64_t limit) {
  if (!loggedIn()) return;
  // Gated on login because the list belongs to the current user.
  netImpl_->startGetMyQuestions(offset, limit);
}

void QuestionService::cancelGetMyQuestions() { netImpl_->cancelGetMyQuestions(); }

void QuestionService::startGetUserVipQuestionDetail(const std::shared_ptr<UserQuestion>& question) {
  // The paid detail is fetched without a login check.
  netImpl_->startGetUserVipQuestionDetail(question);
}

void QuestionService::cancelGetUserVipQuestionDetail() { netImpl_->cancelGetUserVipQuestionDetail(); }

void QuestionService::startGetRecommendQuestions(const std::shared_ptr<UserQuestion>& question) {
  netImpl_->startGetRecommendQuestions(question);
}

void QuestionService::cancelGetRecommendQuestions() { netImpl_->cancelGetRecommendQuestions(); }

void QuestionService::startGetKnowledgeQuestion(const std::optional<std::string>& questionId) {
  // An absent id is passed on unchanged; the net impl decides what to do with it.
  netImpl_->startGetKnowledgeQuestion(questionId);
}

void QuestionService::cancelGetKnowledgeQuestion() { netImpl_->cancelGetKnowledgeQuestion(); }

// ---- Outcomes ----

void QuestionService::resultOfProposeQuestion(const QuestionServiceResult& result,
                                              const std::shared_ptr<UserQuestion>& question) {
  if (succeeded(result)) {
    // Counted for today's asking whether or not anyone listens, as the newer
    // posting service does.
    ShareCenter::getInstance()->askSuccess();
    if (auto delegate = proposeQuestionDelegate.lock()) delegate->didProposeQuestionSuccess(question);
  } else if (auto delegate = proposeQuestionDelegate.lock()) {
    delegate->didProposeQuestionFail(result, question);
  }
}

void QuestionService::resultOfProposeVipQuestion(const QuestionServiceResult& result,
                                                 const std::shared_ptr<UserQuestion>& question) {
  auto delegate = proposeVipQuestionDelegate.lock();
  // A delegate that has already been released means the outcome is dropped without any notice.
  if (!delegate) return;
  if (succeeded(result)) {
    delegate->didProposeVipQuestionSuccess(question);
  } else {
    delegate->didProposeVipQuestionFail(result, question);
  }
}

void QuestionService::resultOfSupplyQuestion(const QuestionServiceResult& result,
                                             const std::shared_ptr<SupplyQuestion>& supply,
                                             const std::shared_ptr<UserQuestion>& question,
                                             const std::weak_ptr<SupplyQuestionDelegate>& delegate) {
  // The weak delegate from the request is locked only now, so a listener released in the meantime
  // gets nothing.
  auto target = delegate.lock();
  if (!target) return;
  if (succeeded(result)) {
    target->didSupplyQuestionSuccess(supply, question);
  } else {
    target->didSupplyQuestionFail(result, supply, question);
  }
}

void QuestionService::resultOfSearchQuestions(const QuestionServiceResult& result,
                                              const std::vector<std::shared_ptr<Question>>& list,
                                              const std::shared_ptr<Page>& page, const std::string& keyword,
                                              std::int64_t offset, std::int64_t limit, std::int64_t type,
                                              std::int64_t grade, std::int64_t subject) {
  std::shared_ptr<SearchQuestionsDelegate> delegate;
  // The search type picks which of three delegates is told. Any other type value leaves the
  // delegate null, so the outcome is dropped at the next check.
  switch (type) {
    case kSearchKnowledge:
      delegate = searchKnowledgeQuestionsDelegate.lock();
      break;
    case kSearchUser:
      delegate = searchUserQuestionsDelegate.lock();
      break;
    case kSearchAll:
      delegate = searchAllQuestionsDelegate.lock();
      break;
    default:
      break;
  }
  if (!delegate) return;
  if (succeeded(result)) {
    delegate->didSearchQuestionsSuccess(list, keyword, offset, limit, type, page, grade, subject);
  } else {
    // The failure call leaves out the page, grade and subject and keeps only the request's
    // keyword, paging and type.
    delegate->didSearchQuestionsFail(result, keyword, offset, limit, type);
  }
}

void QuestionService::resultOfViewQuestions(const QuestionServiceResult& result, const UserQuestionList& list,
                                            const SubjectList& filters, std::int64_t offset, std::int64_t limit,
                                            bool upwards) {
  auto delegate = viewQuestionsDelegate.lock();
  if (!delegate) return;
  // The filters, paging and direction go back to the delegate unchanged, so it can tell which load
  // finished.
  if (succeeded(result)) {
    delegate->didViewQuestionsSuccess(list, filters, offset, limit, upwards);
  } else {
    delegate->didViewQuestionsFail(result, filters, offset, limit, upwards);
  }
}

void QuestionService::resultOfGetMyQuestions(const QuestionServiceResult& result, const UserQuestionList& list,
                                             std::int64_t offset, std::int64_t limit) {
  auto delegate = getMyQuestionsDelegate.lock();
  if (!delegate) return;
  // offset and limit are echoed back so the delegate can place the page.
  if (succeeded(result)) {
    delegate->didGetMyQuestionsSuccess(list, offset, limit);
  } else {
    delegate->didGetMyQuestionsFail(result, offset, limit);
  }
}

// The plain detail has no start method in this class; its outcome is still sent to its own
// delegate.
void QuestionService::resultOfGetUserQuestionDetail(const QuestionServiceResult& result,
                                                    const std::shared_ptr<UserQuestion>& question) {
  auto delegate = getUserQuestionDetailDelegate.lock();
  if (!delegate) return;
  if (succeeded(result)) {
    delegate->didGetUserQuestionDetailSuccess(question);
  } else {
    delegate->didGetUserQuestionDetailFail(result, question);
  }
}

void QuestionService::resultOfGetUserVipQuestionDetail(const QuestionServiceResult& result,
                                                       const std::shared_ptr<UserQuestion>& question) {
  auto delegate = getUserVipQuestionDetailDelegate.lock();
  if (!delegate) return;
  if (succeeded(result)) {
    delegate->didGetUserVipQuestionDetailSuccess(question);
  } else {
    delegate->didGetUserVipQuestionDetailFail(result, question);
  }
}

void QuestionService::resultOfGetSupplyQuestions(const QuestionServiceResult& result,
                                                 const std::vector<std::shared_ptr<SupplyQuestion>>& list,
                                                 const std::shared_ptr<UserQuestion>& question) {
  auto delegate = getSupplyQuestionsDelegate.lock();
  if (!delegate) return;
  // The list is the reply's supplements. In the parser, the question's own supplements are
  // replaced only on success.
  if (succeeded(result)) {
    delegate->didGetSupplyQuestionsSuccess(list, question);
  } else {
    delegate->didGetSupplyQuestionsFail(result, question);
  }
}

void QuestionService::resultOfGetRecommendQuestions(const QuestionServiceResult& result,
                                                    const std::shared_ptr<KnowledgeQuestion>& recommend,
                                                    const std::vector<std::shared_ptr<KnowledgeQuestion>>& related,
                                                    const std::shared_ptr<UserQuestion>& question) {
  auto delegate = getRecommendQuestionsDelegate.lock();
  if (!delegate) return;
  if (succeeded(result)) {
    // recommend may be null when the reply has none, even on success; related may be empty.
    delegate->didGetRecommendQuestionsDelegateSuccess(recommend, related, question);
  } else {
    delegate->didGetRecommendQuestionsDelegateFail(result, question);
  }
}

void QuestionService::resultOfGetKnowledgeQuestion(const QuestionServiceResult& result,
                                                   const std::optional<std::string>& json) {
  auto delegate = getKnowledgeQuestionDelegate.lock();
  if (!delegate) return;
  // Success also needs the text. For example, code 0 with no text goes to the failure call with an
  // empty optional, while a nonzero code still passes along any text it got.
  if (succeeded(result) && json) {
    delegate->didGetKnowledgeQuestionSuccess(*json);
  } else {
    delegate->didGetKnowledgeQuestionFail(result, json);
  }
}

}  // namespace kelvo
