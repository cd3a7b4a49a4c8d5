// Recommends an answer ("mobile/garecommendation.json"). Process-wide
// singleton; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;
class UserAnswer;
class UserQuestion;

class RecommendAnswerService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/garecommendation.json";
  // On success (code 0 or 1) the answer is recommended and the block gets
  // the award points (0 when absent); otherwise 0.
  using RecommendBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result, std::int64_t awardPoints)>;

  static std::shared_ptr<RecommendAnswerService> getInstance();
  ~RecommendAnswerService() override;

  // A missing answer, question or question id is refused
  // (QaReply::kMissingValue).
  void startRecommendAnswer(const std::shared_ptr<UserAnswer>& answer, const std::shared_ptr<UserQuestion>& question,
                            const std::shared_ptr<void>& object, RecommendBlock block);

 private:
  RecommendAnswerService();
};

}  // namespace kelvo
