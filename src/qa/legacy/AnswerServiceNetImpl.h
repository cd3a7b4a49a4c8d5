// The network side of the older answer service: sends each answer request
// through the older request manager under its key, hears the reply as the
// notification of that key (from creation to destruction), reads it and
// hands the outcome to its delegate (AnswerService). Process-wide singleton
// (getInstance); main thread.
//
// A request without the ids it must carry (the answer's question, the
// entry's answer) sends nothing, returns false and is reported on a later
// turn of the main queue as the client failure QaReply::kMissingValue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/legacy/NetworkOperationItem.h"
#include "qa/legacy/AnswerServiceDelegates.h"
#include "qa/legacy/LegacyRequests.h"

namespace kelvo {

class AnswerServiceNetImplDelegate;
class SubjectService;
struct Notification;

class AnswerServiceNetImpl : public std::enable_shared_from_this<AnswerServiceNetImpl> {
 public:
  // Request keys, also the names of the notifications bringing the replies.
  static constexpr const char* kPraiseUserAnswerKey = "an$puan";
  static constexpr const char* kAdoptBestAnswerKey = "an$aba";
  static constexpr const char* kReportAnswerKey = "an$reportans";
  static constexpr const char* kDeleteAnswerKey = "an$delans";
  static constexpr const char* kReportDiscussKey = "an$reportdiscuss";
  static constexpr const char* kGetVipQSDetailsKey = "an$gvqd";
  static constexpr const char* kAddReplyKey = "an$ar";
  static constexpr const char* kAdoptVipAnswerKey = "an$ava";
  static constexpr const char* kAppraiseAnswerKey = "an$apa";
  static constexpr const char* kGetVipQuestionStatusKey = "an$gvqs";

  static constexpr const char* kPraisePath = "mobile/commend.json";
  static constexpr const char* kReportAnswerPath = "mobile/jubaoDaAn.json";
  static constexpr const char* kDeleteAnswerPath = "mobile/deleteDaAn.json";
  static constexpr const char* kReportDiscussPath = "mobile/jubaoHuifu.json";
  static constexpr const char* kVipQSDetailsPath = "mobile/answerFromTeacherWithReply.json";
  static constexpr const char* kAdoptVipAnswerPath = "mobile/adoptTeacherAnswer.json";
  static constexpr const char* kAppraisePath = "mobile/appraise.json";
  static constexpr const char* kVipQuestionStatusPath = "mobile/getAnswerVipQStatus.json";

  // Created on first use, observing the notification of every key.
  static std::shared_ptr<AnswerServiceNetImpl> getInstance();
  ~AnswerServiceNetImpl();

  // Not retained.
  void setDelegate(const std::shared_ptr<AnswerServiceNetImplDelegate>& delegate) { delegate_ = delegate; }

  // Each start sends one request and returns whether it did; `holder` is the
  // caller it is sent for (its address; null: nobody), kept with the request
  // for cancelForHolder. Each cancel stops every pending request of its key,
  // whoever started it, after which nothing is reported for them.
  bool startPraiseUserAnswer(const std::shared_ptr<UserAnswer>& answer, const void* holder = nullptr);
  void cancelAllPraiseUserAnswer();
  // `extra` may be null (no extra reward).
  bool startAdoptBestAnswer(const std::shared_ptr<UserAnswer>& answer, const std::shared_ptr<UserQuestion>& question,
                            const std::shared_ptr<UserMoney>& extra, const void* holder = nullptr);
  void cancelAdoptBestAnswer();
  bool startReportAnswer(const std::shared_ptr<UserAnswer>& answer, const std::string& reason,
                         const void* holder = nullptr);
  void cancelReportAnswer();
  bool startDeleteAnswer(const std::shared_ptr<UserAnswer>& answer, const void* holder = nullptr);
  void cancelDeleteAnswer();
  bool startReportDiscuss(const std::shared_ptr<Discuss>& entry, const std::string& reason,
                          const void* holder = nullptr);
  void cancelReportDiscuss();
  bool startGetVipQSDetails(const std::shared_ptr<UserAnswer>& answer, std::int64_t offset, std::int64_t limit,
                            const void* holder = nullptr);
  void cancelGetVipQSDetails();
  // "imgUrl" goes whenever the entry's content has a picture address, an
  // empty one included.
  bool startAddReply(const std::shared_ptr<Discuss>& entry, const std::shared_ptr<UserAnswer>& answer,
                     const void* holder = nullptr);
  void cancelAddReply();
  bool startAdoptVipAnswer(const std::shared_ptr<UserAnswer>& answer, const std::shared_ptr<UserQuestion>& question,
                           const void* holder = nullptr);
  void cancelAdoptVipAnswer();
  // `appraise` is sent as passed; "appraiseContent" only when given.
  bool startAppraiseAnswer(const std::shared_ptr<UserAnswer>& answer, const std::shared_ptr<UserQuestion>& question,
                           const Value& appraise, const std::optional<std::string>& content,
  const void* holder = nullptr);
  void cancelAppraiseAnswer();
  bool startGetVipQuestionStatus(const std::optional<std::string>& questionId, const void* holder = nullptr);
  void cancelGetVipQuestionStatus();

  // Stops only the pending requests of `key` sent for `holder`; nothing for
  // them is reported.
  void cancelForHolder(const char* key, const void* holder);

 private:
  // The objects a request is about, kept until its reply or its cancel.
  struct Pending {
    std::shared_ptr<UserAnswer> answer{};
    std::shared_ptr<UserQuestion> question{};
    std::shared_ptr<UserMoney> extra{};
    std::shared_ptr<Discuss> entry{};
    const void* holder = nullptr;
  };

  AnswerServiceNetImpl();
  void observeReplies();
  bool send(const char* key, bool post, const char* path, const Value& values, Value info, Pending pending);
  Pending take(const Notification& notification);
  // Reports a refused request on a later turn of the main queue; false.
  bool refuse(std::function<void(AnswerServiceNetImplDelegate& delegate, const AnswerServiceResult& result)> report);

  void handlePraiseUserAnswer(const Notification& notification);
  void handleAdoptBestAnswer(const Notification& notification);
  void handleReportAnswer(const Notification& notification);
  void handleDeleteAnswer(const Notification& notification);
  void handleReportDiscuss(const Notification& notification);
  void handleGetVipQSDetails(const Notification& notification);
  void handleAddReply(const Notification& notification);
  void handleAdoptVipAnswer(const Notification& notification);
  void handleAppraiseAnswer(const Notification& notification);
  void handleGetVipQuestionStatus(const Notification& notification);

  // The older request manager's requests of this service.
  LegacyRequests requests_;
  std::shared_ptr<SubjectService> subjectService_;
  std::weak_ptr<AnswerServiceNetImplDelegate> delegate_;
};

}  // namespace kelvo
