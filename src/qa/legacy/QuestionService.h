// The older question facade that screens call: one start and cancel per
// operation and one delegate per operation (held weakly; a screen sets
// itself before it starts and clears the property when it goes away). A
// reply goes to the delegate set when it arrives; with none it is dropped.
// Success is code 0 only. Logged-in-only operations do nothing while nobody
// is logged in. Process-wide singleton (getInstance), the delegate of
// QuestionServiceNetImpl; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qa/legacy/QuestionServiceNetImplDelegate.h"

namespace kelvo {

class QuestionServiceNetImpl;

class QuestionService : public QuestionServiceNetImplDelegate, public std::enable_shared_from_this<QuestionService> {
 public:
  // Search types, each reported to its own delegate; any other type reaches
  // nobody.
  static constexpr std::int64_t kSearchKnowledge = 0;
  static constexpr std::int64_t kSearchUser = 1;
  static constexpr std::int64_t kSearchAll = 2;

  // Created on first use, becoming the network side's delegate.
  static std::shared_ptr<QuestionService> getInstance();
  ~QuestionService() override;

  // Logged-in only; makes the logged-in user the question's proposer first.
  void startProposeQuestion(const std::shared_ptr<UserQuestion>& question);
  void cancelProposeQuestion();
  void startProposeVipQuestion(const std::shared_ptr<UserQuestion>& question);
  void cancelProposeVipQuestion();
  // Logged-in only; the reply goes to `delegate`, not to a property.
  void startSupplyQuestion(const std::shared_ptr<SupplyQuestion>& supply, const std::shared_ptr<UserQuestion>& question,
                           const std::shared_ptr<SupplyQuestionDelegate>& delegate);
  // Stops every pending supplement of that delegate.
  void cancelSupplyQuestion(const SupplyQuestionDelegate* delegate);
  void startSearchQuestions(const std::optional<std::string>& keyword, std::int64_t offset, std::int64_t limit,
                            std::int64_t type, std::int64_t grade, std::int64_t subject);
  void cancelSearchQuestions();
  void startViewQuestions(const SubjectList& filters, std::int64_t offset, std::int64_t limit, bool upwards,
                          bool forAward, bool withoutAnswer);
  void cancelViewQuestions(bool upwards);
  // Logged-in only.
  void startGetMyQuestions(std::int64_t offset, std::int64_t limit);
  void cancelGetMyQuestions();
  void startGetUserVipQuestionDetail(const std::shared_ptr<UserQuestion>& question);
  void cancelGetUserVipQuestionDetail();
  void startGetRecommendQuestions(const std::shared_ptr<UserQuestion>& question);
  void cancelGetRecommendQuestions();
  void startGetKnowledgeQuestion(const std::optional<std::string>& questionId);
  void cancelGetKnowledgeQuestion();

  // One delegate per operation; not retained.
  std::weak_ptr<ProposeQuestionDelegate> proposeQuestionDelegate;
  std::weak_ptr<ProposeVipQuestionDelegate> proposeVipQuestionDelegate;
  std::weak_ptr<SupplyQuestionDelegate> supplyQuestionDelegate;
  std::weak_ptr<GetUserQuestionDetailDelegate> getUserQuestionDetailDelegate;
  std::weak_ptr<GetUserVipQuestionDetailDelegate> getUserVipQuestionDetailDelegate;
  std::weak_ptr<GetMyQuestionsDelegate> getMyQuestionsDelegate;
  std::weak_ptr<ViewQuestionsDelegate> viewQuestionsDelegate;
  std::weak_ptr<SearchQuestionsDelegate> searchKnowledgeQuestionsDelegate;
  std::weak_ptr<SearchQuestionsDelegate> searchUserQuestionsDelegate;
  std::weak_ptr<SearchQuestionsDelegate> searchAllQuestionsDelegate;
  std::weak_ptr<GetKnowledgeQuestionDelegate> getKnowledgeQuestionDelegate;
  std::weak_ptr<GetRecommendQuestionsDelegate> getRecommendQuestionsDelegate;
  std::weak_ptr<GetSupplyQuestionsDelegate> getSupplyQuestionsDelegate;

  // QuestionServiceNetImplDelegate.
  void resultOfProposeQuestion(const QuestionServiceResult& result,
                               const std::shared_ptr<UserQuestion>& question) override;
  void resultOfProposeVipQuestion(const QuestionServiceResult& result,
                                  const std::shared_ptr<UserQuestion>& question) override;
  void resultOfSupplyQuestion(const QuestionServiceResult& result, const std::shared_ptr<SupplyQuestion>& supply,
                              const std::shared_ptr<UserQuestion>& question,
                              const std::weak_ptr<SupplyQuestionDelegate>& delegate) override;
  void resultOfSearchQuestions(const QuestionServiceResult& result, const std::vector<std::shared_ptr<Question>>& list,
                               const std::shared_ptr<Page>& page, const std::string& keyword, std::int64_t offset,
                               std::int64_t limit, std::int64_t type, std::int64_t grade,
                               std::int64_t subject) override;
  void resultOfViewQuestions(const QuestionServiceResult& result, const UserQuestionList& list,
                             const SubjectList& filters, std::int64_t offset, std::int64_t limit,
                             bool upwards) override;
  void resultOfGetMyQuestions(const QuestionServiceResult& result, const UserQuestionList& list, std::int64_t offset,
                              std::int64_t limit) override;
  void resultOfGetUserQuestionDetail(const QuestionServiceResult& result,
                                     const std::shared_ptr<UserQuestion>& question) override;
  void resultOfGetUserVipQuestionDetail(const QuestionServiceResult& result,
                                        const std::shared_ptr<UserQuestion>& question) override;
  void resultOfGetSupplyQuestions(const QuestionServiceResult& result,
                                  const std::vector<std::shared_ptr<SupplyQuestion>>& list,
                                  const std::shared_ptr<UserQuestion>& question) override;
  void resultOfGetRecommendQuestions(const QuestionServiceResult& result,
                                     const std::shared_ptr<KnowledgeQuestion>& recommend,
                                     const std::vector<std::shared_ptr<KnowledgeQuestion>>& related,
                                     const std::shared_ptr<UserQuestion>& question) override;
  void resultOfGetKnowledgeQuestion(const QuestionServiceResult& result,
                                    const std::optional<std::string>& json) override;

 private:
  QuestionService();

  std::shared_ptr<QuestionServiceNetImpl> netImpl_;
};

}  // namespace kelvo
