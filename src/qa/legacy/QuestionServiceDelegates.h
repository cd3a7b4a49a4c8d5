// The callers of the older question service's operations: one protocol per
// operation, each with a success call (code 0 only) and a failure call
// carrying the result. QuestionService holds each delegate weakly, one per
// operation (the supplement's delegate travels with its request), and calls
// the one set when the reply arrives, on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

// Declared only, because this header uses each of these types solely through shared_ptr or vectors
// of shared_ptr, so no full definition is needed here.
class KnowledgeQuestion;
class Page;
class Question;
class ServiceResultObject;
class Subject;
class SupplyQuestion;
class UserQuestion;

using QuestionServiceResult = std::shared_ptr<ServiceResultObject>;
using UserQuestionList = std::vector<std::shared_ptr<UserQuestion>>;
using SubjectList = std::vector<std::shared_ptr<Subject>>;

// Receives the outcome of posting an ordinary question. The question passed to each call is the
// object the network side kept with the request, which the reply parser may have filled in place.
class ProposeQuestionDelegate {
 public:
  virtual ~ProposeQuestionDelegate() = default;
  virtual void didProposeQuestionSuccess(const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void didProposeQuestionFail(const QuestionServiceResult& result,
                                      const std::shared_ptr<UserQuestion>& question) = 0;
};

// Same shape as the ordinary posting delegate, for the teacher question, which is sent without the
// reward or the users asked for help.
class ProposeVipQuestionDelegate {
 public:
  virtual ~ProposeVipQuestionDelegate() = default;
  virtual void didProposeVipQuestionSuccess(const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void didProposeVipQuestionFail(const QuestionServiceResult& result,
                                         const std::shared_ptr<UserQuestion>& question) = 0;
};

// Both calls get the supplement and the question it was added to. The network side cancels pending
// supplements by comparing this delegate's address, so one object should stay registered as the
// same delegate for its supplements.
class SupplyQuestionDelegate {
 public:
  virtual ~SupplyQuestionDelegate() = default;
  virtual void didSupplyQuestionSuccess(const std::shared_ptr<SupplyQuestion>& supply,
                                        const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void didSupplyQuestionFail(const QuestionServiceResult& result, const std::shared_ptr<SupplyQuestion>& supply,
                                     const std::shared_ptr<UserQuestion>& question) = 0;
};

// `list` holds user questions and bank questions (KnowledgeQuestion).
class SearchQuestionsDelegate {
 public:
  virtual ~SearchQuestionsDelegate() = default;
  // The keyword, offset, limit, type, grade and subject are read back from the request's echoed
  // info. A null or empty keyword is refused before any request and fails with an empty keyword.
  virtual void didSearchQuestionsSuccess(const std::vector<std::shared_ptr<Question>>& list, const std::string& keyword,
                                         std::int64_t offset, std::int64_t limit, std::int64_t type,
                                         const std::shared_ptr<Page>& page, std::int64_t grade,
                                         std::int64_t subject) = 0;
  // Unlike success, the failure gets no page, grade or subject, so a screen that needs these must
  // keep them itself.
  virtual void didSearchQuestionsFail(const QuestionServiceResult& result, const std::string& keyword,
                                      std::int64_t offset, std::int64_t limit, std::int64_t type) = 0;
};

// Downward and upward loads use separate request keys and paths, so both can be pending at once;
// `upwards` tells which one answered.
class ViewQuestionsDelegate {
 public:
  virtual ~ViewQuestionsDelegate() = default;
  // `filters` is the list given at start, kept with the request. Offset and limit come from the
  // request's echoed info, so they are 0 if that info is missing.
  virtual void didViewQuestionsSuccess(const UserQuestionList& list, const SubjectList& filters, std::int64_t offset,
                                       std::int64_t limit, bool upwards) = 0;
  virtual void didViewQuestionsFail(const QuestionServiceResult& result, const SubjectList& filters,
                                    std::int64_t offset, std::int64_t limit, bool upwards) = 0;
};

// Requests for the logged-in user's own questions. Offset and limit echo the request's info.
class GetMyQuestionsDelegate {
 public:
  virtual ~GetMyQuestionsDelegate() = default;
  virtual void didGetMyQuestionsSuccess(const UserQuestionList& list, std::int64_t offset, std::int64_t limit) = 0;
  virtual void didGetMyQuestionsFail(const QuestionServiceResult& result, std::int64_t offset, std::int64_t limit) = 0;
};

// The network side always asks for offset 0 and limit 4, so `list` is at most that first page, if
// the server keeps to the limit.
class GetSupplyQuestionsDelegate {
 public:
  virtual ~GetSupplyQuestionsDelegate() = default;
  virtual void didGetSupplyQuestionsSuccess(const std::vector<std::shared_ptr<SupplyQuestion>>& list,
                                            const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void didGetSupplyQuestionsFail(const QuestionServiceResult& result,
                                         const std::shared_ptr<UserQuestion>& question) = 0;
};

// Both calls pass back the question the detail was fetched for. On success the parser has written
// the detail into that same object.
class GetUserQuestionDetailDelegate {
 public:
  virtual ~GetUserQuestionDetailDelegate() = default;
  virtual void didGetUserQuestionDetailSuccess(const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void didGetUserQuestionDetailFail(const QuestionServiceResult& result,
                                            const std::shared_ptr<UserQuestion>& question) = 0;
};

// The teacher-question counterpart of the detail delegate. It is filled in the same way, from its
// own request key and path.
class GetUserVipQuestionDetailDelegate {
 public:
  virtual ~GetUserVipQuestionDetailDelegate() = default;
  virtual void didGetUserVipQuestionDetailSuccess(const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void didGetUserVipQuestionDetailFail(const QuestionServiceResult& result,
                                               const std::shared_ptr<UserQuestion>& question) = 0;
};

// `recommend` is null when the reply recommends no bank question.
class GetRecommendQuestionsDelegate {
 public:
  virtual ~GetRecommendQuestionsDelegate() = default;
  // `related` is empty when the reply could not be parsed. The question is the one whose
  // recommendations were asked for.
  virtual void didGetRecommendQuestionsDelegateSuccess(const std::shared_ptr<KnowledgeQuestion>& recommend,
                                                       const std::vector<std::shared_ptr<KnowledgeQuestion>>& related,
                                                       const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void didGetRecommendQuestionsDelegateFail(const QuestionServiceResult& result,
                                                    const std::shared_ptr<UserQuestion>& question) = 0;
};

// The bank question goes on as the reply's JSON text; the failure carries
// the text when the reply was text, else nullopt.
class GetKnowledgeQuestionDelegate {
 public:
  virtual ~GetKnowledgeQuestionDelegate() = default;
  // Only the text is passed on; turning it into a bank question is left to the receiver.
  virtual void didGetKnowledgeQuestionSuccess(const std::string& json) = 0;
  virtual void didGetKnowledgeQuestionFail(const QuestionServiceResult& result, const std::optional<std::string>& json) = 0;
};

}  // namespace kelvo
