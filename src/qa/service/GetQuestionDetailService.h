// The question detail screen's one request: the question itself, its
// supplements, its best answers and a page of its other answers
// ("mobile/wenTiSanheyi.json"). Process-wide singleton; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;
class SupplyQuestion;
class UserAnswer;
class UserQuestion;

class GetQuestionDetailService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/wenTiSanheyi.json";

  using Answers = std::vector<std::shared_ptr<UserAnswer>>;
  // Once per reply: the question's supplements (those it already had when
  // the request failed), the best and the other answers (empty on failure)
  // and the result. Code 0 alone fills the question.
  using DetailBlock = std::function<void(const std::vector<std::shared_ptr<SupplyQuestion>>& supplies,
                                         const Answers& bestAnswers, const Answers& otherAnswers,
                                         const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<GetQuestionDetailService> getInstance();
  ~GetQuestionDetailService() override;

  // A question without an id is refused (QaReply::kMissingValue), nothing sent.
  void startGetMergerQuestionDetail(const std::shared_ptr<UserQuestion>& question, std::int64_t offset,
                                    std::int64_t limit, const std::shared_ptr<void>& object, DetailBlock block);
  void stopGetMergerQuestionDetail(const void* object);

 private:
  GetQuestionDetailService();
};

}  // namespace kelvo
