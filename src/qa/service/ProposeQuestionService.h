// Posts a new question ("mobile/addWenTi.json"): its photo is encoded as
// JPEG and uploaded first, and the post carries the photo's address.
// Process-wide singleton; main thread.
#pragma once

#include <functional>
#include <memory>

#include "qa/service/QaPostingService.h"

namespace kelvo {

class UserQuestion;

class ProposeQuestionService : public QaPostingService {
 public:
  static constexpr const char* kPath = "mobile/addWenTi.json";
  // Raised for a question that cannot be posted; nothing is sent.
  static constexpr const char* kNilObject = "Nil Object";
  static constexpr const char* kNilQuestionReason = "提问对象为空指针";
  static constexpr const char* kNilContentReason = "提问内容为空指针";
  static constexpr const char* kEmptyContent = "Empty Content";
  static constexpr const char* kEmptyContentReason = "提问内容为空";

  // Once, unless the flow is stopped first: the question and the outcome. A
  // failed upload reports its own result; a post of code 0 or 1 needs the
  // question's new id, else it is -2049.
  using QuestionBlock = std::function<void(const std::shared_ptr<UserQuestion>& question,
                                           const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<ProposeQuestionService> getInstance();
  ~ProposeQuestionService() override;

  // Raises kelvo::Exception (kNilObject or kEmptyContent) for no question,
  // no content, or no text with no photo.
  void startProposeSimpleQuestion(const std::shared_ptr<UserQuestion>& question, const std::shared_ptr<void>& object,
                                  QuestionBlock block);
  void stopProposeSimpleQuestion(const void* object);

  // The post's values (also used by the older question service).
  static Value questionValues(const UserQuestion& question);

 private:
  ProposeQuestionService();
};

}  // namespace kelvo
