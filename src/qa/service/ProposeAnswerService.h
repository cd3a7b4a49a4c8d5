// Posts an answer to a question ("mobile/aa.json"): its picture and voice
// are uploaded first and the post carries their addresses. Process-wide
// singleton; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "qa/service/QaPostingService.h"

namespace kelvo {

class UserAnswer;
class UserTalking;

class ProposeAnswerService : public QaPostingService {
 public:
  static constexpr const char* kPath = "mobile/aa.json";
  // The time text of an item just posted.
  static constexpr const char* kJustNow = "刚刚";
  // Once, unless stopped first: the answer, the outcome and the award a new
  // answerer got (0 unless code 0 carries one).
  using AnswerBlock = std::function<void(const std::shared_ptr<UserAnswer>& answer,
                                         const std::shared_ptr<ServiceResultObject>& result, std::int64_t award)>;

  static std::shared_ptr<ProposeAnswerService> getInstance();
  ~ProposeAnswerService() override;

  // An answer without its question (or the question's id) is refused
  // (QaReply::kMissingValue), nothing sent.
  void startProposeSimpleAnswer(const std::shared_ptr<UserAnswer>& answer, const std::shared_ptr<void>& object,
                                AnswerBlock block);
  void stopProposeSimpleAnswer(const void* object);

  // "content" (empty text when none), and "imgUrl" / "voiceUrl" when the
  // content has a photo / a voice: the values every posted item carries.
  static Value contentValues(const std::shared_ptr<UserTalking>& content);

 private:
  ProposeAnswerService();
};

}  // namespace kelvo
