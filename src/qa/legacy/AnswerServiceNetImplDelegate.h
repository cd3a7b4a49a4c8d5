// What the network side of the older answer service reports to its facade:
// one call per reply kind with the reply's result, the models of the request
// and the values read from the reply (null or 0 when not read). Called on the
// main thread, once per reply; nothing for a stopped request.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "qa/legacy/AnswerServiceDelegates.h"

namespace kelvo {

class AnswerServiceNetImplDelegate {
 public:
  virtual ~AnswerServiceNetImplDelegate() = default;

  virtual void resultOfPraiseUserAnswer(const AnswerServiceResult& result,
                                        const std::shared_ptr<UserAnswer>& answer) = 0;
  virtual void resultOfAdoptBestAnswer(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                                       const std::shared_ptr<UserQuestion>& question,
                                       const std::shared_ptr<UserMoney>& extra, std::int64_t returnPibbet,
                                       std::int64_t awardJiFen) = 0;
  virtual void resultOfReportAnswer(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer) = 0;
  virtual void resultOfDeleteAnswer(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer) = 0;
  virtual void resultOfReportDiscuss(const AnswerServiceResult& result, const std::shared_ptr<Discuss>& entry) = 0;
  virtual void resultOfGetVipQSDetails(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                                       const DiscussList& replies, const std::shared_ptr<VipQuestionStatus>& status,
                                       std::int64_t offset, std::int64_t limit,
                                       const std::optional<std::string>& appraiseContent,
                                       const std::optional<std::string>& appraiseTime,
                                       const std::shared_ptr<TeacherInfo>& teacherInfo) = 0;
  virtual void resultOfAddReply(const AnswerServiceResult& result, const std::shared_ptr<Discuss>& entry,
                                const std::shared_ptr<UserAnswer>& answer) = 0;
  virtual void resultOfAdoptVipAnswer(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                                      const std::shared_ptr<UserQuestion>& question) = 0;
  virtual void resultOfAppraiseAnswer(const AnswerServiceResult& result, const std::shared_ptr<UserAnswer>& answer,
                                      const std::shared_ptr<UserQuestion>& question, const Value& appraise,
                                      const std::optional<std::string>& content) = 0;
  virtual void resultOfGetVipQuestionStatus(const AnswerServiceResult& result,
                                            const std::shared_ptr<VipQuestionStatus>& status) = 0;
};

}  // namespace kelvo
