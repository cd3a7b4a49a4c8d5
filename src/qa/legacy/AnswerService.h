// The older answer facade that the answer, discussion and teacher answer
// screens call: one start and cancel per operation and one delegate per
// operation (held weakly; a screen sets itself before it starts and clears
// the property when it goes away). A reply goes to the delegate set when it
// arrives. Several screens and handlers share one slot: each request
// remembers the delegate that held its slot when it started, so that a
// caller going away cancels only its own requests and clears the slot only
// while it still holds it (the holder forms below). Success is code 0 only (1 is a failure here). Adoptions and
// appraisals update the models and log their analytics events even with no
// delegate set; the other kinds do nothing without one. Process-wide
// singleton (getInstance), the delegate of AnswerServiceNetImpl; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "qa/legacy/AnswerServiceNetImplDelegate.h"

namespace kelvo {

class AnswerServiceNetImpl;

class AnswerService : public AnswerServiceNetImplDelegate, public std::enable_shared_from_this<AnswerService> {
 public:
  // Analytics events, each logged with its id as its label.
  static constexpr const char* kPraiseEvent = "1308";
  static constexpr const char* kAdoptBestAnswerEvent = "1311";
  static constexpr const char* kAdoptVipAnswerEvent = "2501";
  static constexpr const char* kAppraiseEvent = "2502";
  static constexpr const char* kAppraiseSatisfiedEvent = "2503";
  static constexpr const char* kAppraiseDissatisfiedEvent = "2504";

  // Created on first use, becoming the network side's delegate.
  static std::shared_ptr<AnswerService> getInstance();
  ~AnswerService() override;

  // False, nothing sent, while nobody is logged in (or the answer names no
  // question).
  bool startPraiseUserAnswer(const std::shared_ptr<UserAnswer>& answer);
  void cancelAllPraiseUserAnswer();
  void startAdoptBestAnswer(const std::shared_ptr<UserAnswer>& answer, const std::shared_ptr<UserQuestion>& question,
                            const std::shared_ptr<UserMoney>& extra);
  void cancelAdoptBestAnswer();
  void startReportAnswer(const std::shared_ptr<UserAnswer>& answer, const std::string& reason);
  void cancelReportAnswer();
  void startDeleteAnswer(const std::shared_ptr<UserAnswer>& answer);
  void cancelDeleteAnswer();
  void startReportDiscuss(const std::shared_ptr<Discuss>& entry, const std::string& reason);
  void cancelReportDiscuss();
  void startGetVipQSDetails(const std::shared_ptr<UserAnswer>& answer, std::int64_t offset, std::int64_t limit);
  void cancelGetVipQSDetails();
  // False, nothing sent, while nobody is logged in; otherwise the entry's
  // inquirer becomes the logged-in user before it is sent.
  bool startAddReply(const std::shared_ptr<Discuss>& entry, const std::shared_ptr<UserAnswer>& answer);
  void cancelAddReply();
  void startAdoptVipAnswer(const std::shared_ptr<UserAnswer>& answer, const std::shared_ptr<UserQuestion>& question);
  void cancelAdoptVipAnswer();
  // `appraise`: a text or number whose integer value is the appraisal (1
  // satisfied, 2 dissatisfied); `content`: the reason, nullopt for none.
  void startAppraiseAnswer(const std::shared_ptr<UserAnswer>& answer, const std::shared_ptr<UserQuestion>& question,
                           const Value& appraise, const std::optional<std::string>& content);
  void cancelAppraiseAnswer();
  void startGetVipQuestionStatus(const std::optional<std::string>& questionId);
  void cancelGetVipQuestionStatus();

  // The holder forms: each cancel stops only the running requests of its
  // kind that started while `holder` held the slot; each clear empties the
  // slot only when it holds `holder`, and does nothing otherwise.
  void cancelPraiseUserAnswer(const PraiseUserAnswerDelegate* holder);
  void clearPraiseUserAnswerDelegate(const PraiseUserAnswerDelegate* holder);
  void cancelAdoptBestAnswer(const AdoptBestAnswerDelegate* holder);
  void clearAdoptBestAnswerDelegate(const AdoptBestAnswerDelegate* holder);
  void cancelReportAnswer(const ReportAnswerDelegate* holder);
  void clearReportAnswerDelegate(const ReportAnswerDelegate* holder);
  void cancelDeleteAnswer(const DeleteAnswerDelegate* holder);
  void clearDeleteAnswerDelegate(const DeleteAnswerDelegate* holder);
  void cancelReportDiscuss(const ReportDiscussDelegate* holder);
  void clearReportDiscussDelegate(const ReportDiscussDelegate* holder);
  void cancelGetVipQSDetails(const GetVipQSDetailsDelegate* holder);
  void clearGetVipQSDetailsDelegate(const GetVipQSDetailsDelegate* holder);
  void cancelAddReply(const AddReplyDelegate* holder);
  void clearAddReplyDelegate(const AddReplyDelegate* holder);
  void cancelAdoptVipAnswer(const AdoptVipAnswerDelegate* holder);
  void clearAdoptVipAnswerDelegate(const AdoptVipAnswerDelegate* holder);
  void cancelAppraiseAnswer(const AppraiseAnswerDelegate* holder);
  void clearAppraiseAnswerDelegate(const AppraiseAnswerDelegate* holder);
  void cancelGetVipQuestionStatus(const GetVipQuestionStatusDelegate* holder);
  void clearGetVipQuestionStatusDelegate(const GetVipQuestionStatusDelegate* holder);

  // One delegate per operation; not retained.
  std::weak_ptr<PraiseUserAnswerDelegate> praiseUserAnswerDelegate;
  std::weak_ptr<AdoptBestAnswerDelegate> adoptBestAnswerDelegate;
  std::weak_ptr<ReportAnswerDelegate> reportAnswerDelegate;
  std::weak_ptr<DeleteAnswerDelegate> deleteAnswerDelegate;
  std::weak_ptr<ReportDiscussDelegate> reportDiscussDelegate;
  std::weak_ptr<GetVipQSDetailsDelegate> getVipQSDetailsDelegate;
  std::weak_ptr<AddReplyDelegate> addReplyDelegate;
  std::weak_ptr<AdoptVipAnswerDelegate> adoptVipAnswerDelegate;
  std::weak_ptr<AppraiseAnswerDelegate> appraiseAnswerDelegate;
  std::weak_ptr<GetVipQuestionStatusDelegate> getVipQuestionStatusDelegate;

  // AnswerServiceNetImplDelegate.
  void resultOfPraiseUserAnswer(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer) override;
  void resultOfAdoptBestAnswer(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                               const std::shared_ptr<UserQuestion>& question, const std::shared_ptr<UserMoney>& extra,
                               std::int64_t returnPibbet, std::int64_t awardJiFen) override;
  void resultOfReportAnswer(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer) override;
  void resultOfDeleteAnswer(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer) override;
  void resultOfReportDiscuss(const AnswerServiceResult& result, const std::shared_ptr<Discuss>& entry) override;
  void resultOfGetVipQSDetails(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                               const DiscussList& replies, const std::shared_ptr<VipQuestionStatus>& status,
                               std::int64_t offset, std::int64_t limit,
                               const std::optional<std::string>& appraiseContent,
                               const std::optional<std::string>& appraiseTime,
                               const std::shared_ptr<TeacherInfo>& teacherInfo) override;
  void resultOfAddReply(const AnswerServiceResult& result, const std::shared_ptr<Discuss>& entry,
                        const std::shared_ptr<UserAnswer>& answer) override;
  void resultOfAdoptVipAnswer(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                              const std::shared_ptr<UserQuestion>& question) override;
  void resultOfAppraiseAnswer(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                              const std::shared_ptr<UserQuestion>& question, const Value& appraise,
                              const std::optional<std::string>& content) override;
  void resultOfGetVipQuestionStatus(const AnswerServiceResult& result,
                                    const std::shared_ptr<VipQuestionStatus>& status) override;

 private:
  AnswerService();

  std::shared_ptr<AnswerServiceNetImpl> netImpl_;
};

}  // namespace kelvo
