// The callers of the older answer service's operations: one protocol per
// operation, each with a success call (code 0 only) and a failure call
// carrying the result. AnswerService holds each delegate weakly, one per
// operation, and calls the one set when the reply arrives, on the main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace kelvo {

// Declared only: this header passes the models by shared pointer, so their full types are not
// needed.
class Discuss;
class ServiceResultObject;
class TeacherInfo;
class UserAnswer;
class UserMoney;
class UserQuestion;
class VipQuestionStatus;

using AnswerServiceResult = std::shared_ptr<ServiceResultObject>;
using DiscussList = std::vector<std::shared_ptr<Discuss>>;

class PraiseUserAnswerDelegate {
 public:
  virtual ~PraiseUserAnswerDelegate() = default;
  // By the time this runs, the answer's praise record exists, praising is disabled and its count
  // has risen by one.
  virtual void didPraiseUserAnswerSuccess(const std::shared_ptr<UserAnswer>& answer) = 0;
  // The answer is passed back untouched; result may be null, which also counts as a failure.
  virtual void didPraiseUserAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer) = 0;
};

// `extra` is the extra reward given with the adoption, null when none.
class AdoptBestAnswerDelegate {
 public:
  virtual ~AdoptBestAnswerDelegate() = default;
  // Called after the answer is marked adopted and the question's adoption count has risen by one;
  // returnPibbet and awardJiFen are 0 when the reply lacked them.
  virtual void didAdoptBestAnswerSuccess(const std::shared_ptr<UserAnswer>& answer,
                                         const std::shared_ptr<UserQuestion>& question,
                                         const std::shared_ptr<UserMoney>& extra, std::int64_t returnPibbet,
                                         std::int64_t awardJiFen) = 0;
  // The models are left as they were before the request.
  virtual void didAdoptBestAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                                      const std::shared_ptr<UserQuestion>& question) = 0;
};

class ReportAnswerDelegate {
 public:
  virtual ~ReportAnswerDelegate() = default;
  // The answer is passed back as it was given to the start; nothing on it is changed.
  virtual void didReportAnswerSuccess(const std::shared_ptr<UserAnswer>& answer) = 0;
  virtual void didReportAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer) = 0;
};

class DeleteAnswerDelegate {
 public:
  virtual ~DeleteAnswerDelegate() = default;
  // The answer is passed back as given; nothing removes it from any list here.
  virtual void didDeleteAnswerSuccess(const std::shared_ptr<UserAnswer>& answer) = 0;
  virtual void didDeleteAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer) = 0;
};

class ReportDiscussDelegate {
 public:
  virtual ~ReportDiscussDelegate() = default;
  // The entry is passed back as given to the start.
  virtual void didReportDiscussSuccess(const std::shared_ptr<Discuss>& entry) = 0;
  virtual void didReportDiscussFail(const AnswerServiceResult& result, const std::shared_ptr<Discuss>& entry) = 0;
};

// `status` and `teacherInfo` may be null (the teacher answer read only in
// part, or no teacher profile in the reply).
class GetVipQSDetailsDelegate {
 public:
  virtual ~GetVipQSDetailsDelegate() = default;
  // Offset and limit are those passed to the start, and replies keep the order of the reply.
  virtual void didGetVipQSDetailsSuccess(const DiscussList& replies, const std::shared_ptr<UserAnswer>& answer,
                                         const std::shared_ptr<VipQuestionStatus>& status, std::int64_t offset,
                                         std::int64_t limit, const std::optional<std::string>& appraiseContent,
                                         const std::optional<std::string>& appraiseTime,
                                         const std::shared_ptr<TeacherInfo>& teacherInfo) = 0;
  // Gets no replies or status, only the paging values of the failed request.
  virtual void didGetVipQSDetailsFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                                      std::int64_t offset, std::int64_t limit) = 0;
};

class AddReplyDelegate {
 public:
  virtual ~AddReplyDelegate() = default;
  // The entry's inquirer was already set to the logged-in user when the request started.
  virtual void didAddReplySuccess(const std::shared_ptr<Discuss>& entry, const std::shared_ptr<UserAnswer>& answer) = 0;
  virtual void didAddReplyFail(const AnswerServiceResult& result, const std::shared_ptr<Discuss>& entry,
                               const std::shared_ptr<UserAnswer>& answer) = 0;
};

class AdoptVipAnswerDelegate {
 public:
  virtual ~AdoptVipAnswerDelegate() = default;
  // By the time this runs, the answer is adopted and the question has adoption count 1 and
  // appraisedType 1.
  virtual void didAdoptVipAnswerSuccess(const std::shared_ptr<UserAnswer>& answer,
                                        const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void didAdoptVipAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                                     const std::shared_ptr<UserQuestion>& question) = 0;
};

// `appraise` is the appraisal as it was passed (a text or a number).
class AppraiseAnswerDelegate {
 public:
  virtual ~AppraiseAnswerDelegate() = default;
  // The question's appraisedType already holds the integer value of appraise.
  virtual void didAppraiseAnswerSuccess(const std::shared_ptr<UserAnswer>& answer,
                                        const std::shared_ptr<UserQuestion>& question, const Value& appraise,
                                        const std::optional<std::string>& content) = 0;
  // The question keeps its earlier appraisedType; only the analytics event logged at start has
  // happened.
  virtual void didAppraiseAnswerFail(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                                     const std::shared_ptr<UserQuestion>& question, const Value& appraise,
                                     const std::optional<std::string>& content) = 0;
};

class GetVipQuestionStatusDelegate {
 public:
  virtual ~GetVipQuestionStatusDelegate() = default;
  // The status is passed on as the network side read it, with nothing checked or changed here.
  virtual void didGetVipQuestionStatusSuccess(const std::shared_ptr<VipQuestionStatus>& status) = 0;
  // Only the result comes back; the question id of the request is not returned with it.
  virtual void didGetVipQuestionStatusFail(const AnswerServiceResult& result) = 0;
};

}  // namespace kelvo
