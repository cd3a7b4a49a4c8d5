// What the network side of the older question service reports to its
// facade: one call per reply kind, with the reply's result (code 0 alone is a
// success), the models of the request and what the reply gave (empty lists
// and null models on failure). Called on the main thread, once per reply;
// nothing for a stopped request.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qa/legacy/QuestionServiceDelegates.h"

namespace kelvo {

class QuestionServiceNetImplDelegate {
 public:
  virtual ~QuestionServiceNetImplDelegate() = default;

  virtual void resultOfProposeQuestion(const QuestionServiceResult& result,
                                       const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void resultOfProposeVipQuestion(const QuestionServiceResult& result,
                                          const std::shared_ptr<UserQuestion>& question) = 0;
  // `delegate` is the one the supplement was started with.
  virtual void resultOfSupplyQuestion(const QuestionServiceResult& result, const std::shared_ptr<SupplyQuestion>& supply,
                                      const std::shared_ptr<UserQuestion>& question,
                                      const std::weak_ptr<SupplyQuestionDelegate>& delegate) = 0;
  virtual void resultOfSearchQuestions(const QuestionServiceResult& result,
                                       const std::vector<std::shared_ptr<Question>>& list,
                                       const std::shared_ptr<Page>& page, const std::string& keyword,
                                       std::int64_t offset, std::int64_t limit, std::int64_t type, std::int64_t grade,
                                       std::int64_t subject) = 0;
  virtual void resultOfViewQuestions(const QuestionServiceResult& result, const UserQuestionList& list,
                                     const SubjectList& filters, std::int64_t offset, std::int64_t limit,
                                     bool upwards) = 0;
  virtual void resultOfGetMyQuestions(const QuestionServiceResult& result, const UserQuestionList& list,
                                      std::int64_t offset, std::int64_t limit) = 0;
  virtual void resultOfGetUserQuestionDetail(const QuestionServiceResult& result,
                                             const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void resultOfGetUserVipQuestionDetail(const QuestionServiceResult& result,
                                                const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void resultOfGetSupplyQuestions(const QuestionServiceResult& result,
                                          const std::vector<std::shared_ptr<SupplyQuestion>>& list,
                                          const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void resultOfGetRecommendQuestions(const QuestionServiceResult& result,
                                             const std::shared_ptr<KnowledgeQuestion>& recommend,
                                             const std::vector<std::shared_ptr<KnowledgeQuestion>>& related,
                                             const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void resultOfGetKnowledgeQuestion(const QuestionServiceResult& result,
                                            const std::optional<std::string>& json) = 0;
};

}  // namespace kelvo
