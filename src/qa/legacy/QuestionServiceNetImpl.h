// The network side of the older question service: sends each question
// request through the older request manager under its key, hears the reply
// as the notification of that key (from creation to destruction), reads it
// with QuestionReplyParser and hands the outcome to its delegate
// (QuestionService). Process-wide singleton (getInstance); main thread.
//
// A request that lacks a value it must carry (a question id, a search
// keyword, a logged-in user for the own questions) sends nothing and is
// reported on a later turn of the main queue as the client failure
// QaReply::kMissingValue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/legacy/NetworkOperationItem.h"
#include "qa/legacy/LegacyRequests.h"
#include "qa/legacy/QuestionServiceDelegates.h"

namespace kelvo {

class QuestionServiceNetImplDelegate;
class SubjectService;
class User;
class UserBuffer;
struct Notification;

class QuestionServiceNetImpl : public std::enable_shared_from_this<QuestionServiceNetImpl> {
 public:
  // Request keys, also the names of the notifications bringing the replies.
  static constexpr const char* kProposeQuestionKey = "qu$proq";
  static constexpr const char* kProposeVipQuestionKey = "qu$provipq";
  static constexpr const char* kSupplyQuestionKey = "qu$supq";
  static constexpr const char* kSearchQuestionsKey = "qu$seqs";
  static constexpr const char* kViewQuestionsDownKey = "qu$viqd";
  static constexpr const char* kViewQuestionsUpKey = "qu$viqu";
  static constexpr const char* kGetMyQuestionsKey = "qu$gmqs";
  static constexpr const char* kGetUserQuestionDetailKey = "qu$qued";
  static constexpr const char* kGetUserVipQuestionDetailKey = "qu$vipqued";
  static constexpr const char* kGetRecommendQuestionsKey = "qu$grcs";
  static constexpr const char* kGetKnowledgeQuestionKey = "qu$gkq";
  static constexpr const char* kGetSupplyQuestionsKey = "qu$gsqs";

  static constexpr const char* kProposeVipQuestionPath = "mobile/addVipWenTi.json";
  static constexpr const char* kSearchQuestionsPath = "mobile/searchBeforeTiWen.json";
  static constexpr const char* kViewQuestionsUpPath = "mobile/qs-up.json";
  static constexpr const char* kUserQuestionDetailPath = "mobile/qq4a5.json";
  static constexpr const char* kUserVipQuestionDetailPath = "mobile/vipWenTiDetail.json";
  static constexpr const char* kRecommendQuestionsPath = "mobile/recommend.json";
  static constexpr const char* kSupplyQuestionsPath = "mobile/qex.json";

  // Created on first use, observing the notification of every key.
  static std::shared_ptr<QuestionServiceNetImpl> getInstance();
  ~QuestionServiceNetImpl();

  // Not retained.
  void setDelegate(const std::shared_ptr<QuestionServiceNetImplDelegate>& delegate) { delegate_ = delegate; }

  // Each start sends one request; each cancel stops every pending request
  // of its key, after which nothing is reported for them. The question
  // handed in is the one the reply fills.
  void startProposeQuestion(const std::shared_ptr<UserQuestion>& question);
  void cancelProposeQuestion();
  void startProposeVipQuestion(const std::shared_ptr<UserQuestion>& question);
  void cancelProposeVipQuestion();
  // The delegate (not retained) travels with the request and gets its reply.
  void startSupplyQuestion(const std::shared_ptr<SupplyQuestion>& supply, const std::shared_ptr<UserQuestion>& question,
                           const std::weak_ptr<SupplyQuestionDelegate>& delegate);
  // Stops every pending supplement started with `delegate` and forgets it.
  void cancelSupplyQuestion(const SupplyQuestionDelegate* delegate);
  // The keyword is sent as typed (the request manager encodes the query).
  void startSearchQuestions(const std::optional<std::string>& keyword, std::int64_t offset, std::int64_t limit,
                            std::int64_t type, std::int64_t grade, std::int64_t subject);
  void cancelSearchQuestions();
  // `filters`: one "grade-course" text each, in order; "0-0" when none.
  void startViewQuestions(const SubjectList& filters, std::int64_t offset, std::int64_t limit, bool upwards,
                          bool forAward, bool withoutAnswer);
  void cancelViewQuestions(bool upwards);
  // The logged-in user's questions.
  void startGetMyQuestions(std::int64_t offset, std::int64_t limit);
  void cancelGetMyQuestions();
  void startGetUserQuestionDetail(const std::shared_ptr<UserQuestion>& question);
  void cancelGetUserQuestionDetail();
  void startGetUserVipQuestionDetail(const std::shared_ptr<UserQuestion>& question);
  void cancelGetUserVipQuestionDetail();
  // The first four supplements of the question.
  void startGetSupplyQuestions(const std::shared_ptr<UserQuestion>& question);
  void cancelGetSupplyQuestions();
  void startGetRecommendQuestions(const std::shared_ptr<UserQuestion>& question);
  void cancelGetRecommendQuestions();
  void startGetKnowledgeQuestion(const std::optional<std::string>& questionId);
  void cancelGetKnowledgeQuestion();

  // Supplement requests sent and neither answered nor stopped.
  std::size_t pendingSupplyCount() const { return pendingSupplies_.size(); }

 private:
  // The objects a request is about, kept until its reply or its cancel (the
  // info dictionary itself holds plain values only).
  struct Pending {
    std::shared_ptr<UserQuestion> question{};
    std::shared_ptr<SupplyQuestion> supply{};
    std::weak_ptr<SupplyQuestionDelegate> supplyDelegate{};
    std::shared_ptr<User> user{};
    SubjectList filters{};
  };

  QuestionServiceNetImpl();
  void observeReplies();
  Pending take(const Notification& notification);
  // Reports a refused request on a later turn of the main queue.
  void refuse(std::function<void(QuestionServiceNetImplDelegate& delegate, const QuestionServiceResult& result)> report);

  void handleProposeQuestion(const Notification& notification);
  void handleProposeVipQuestion(const Notification& notification);
  void handleSupplyQuestion(const Notification& notification);
  void handleSearchQuestions(const Notification& notification);
  void handleViewQuestionsDown(const Notification& notification);
  void handleViewQuestionsUp(const Notification& notification);
  void handleViewQuestions(const Notification& notification, bool upwards);
  void handleGetMyQuestions(const Notification& notification);
  void handleGetUserQuestionDetail(const Notification& notification);
  void handleGetUserVipQuestionDetail(const Notification& notification);
  void handleGetRecommendQuestions(const Notification& notification);
  void handleGetKnowledgeQuestion(const Notification& notification);
  void handleGetSupplyQuestions(const Notification& notification);

  std::weak_ptr<QuestionServiceNetImplDelegate> delegate_;
  // The older request manager's requests of this service.
  LegacyRequests requests_;
  std::shared_ptr<SubjectService> subjectService_;
  std::shared_ptr<UserBuffer> userBuffer_;
  // The infos of running supplement requests, in the order they started.
  std::vector<NetworkUserInfo> pendingSupplies_;
};

}  // namespace kelvo
