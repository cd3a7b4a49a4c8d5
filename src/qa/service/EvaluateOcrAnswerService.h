// Rates one bank question matched to a posted question's photo
// ("mobile/adocr.json"). Process-wide singleton; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class EvaluateOcrAnswerService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/adocr.json";
  // Code 0: the reward points granted; else 0.
  using EvaluateBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result, std::int64_t points)>;

  static std::shared_ptr<EvaluateOcrAnswerService> getInstance();
  ~EvaluateOcrAnswerService() override;

  // Sends "satisfy" 1 or 0. Empty ids are refused (QaReply::kMissingValue).
  void startEvaluateOcrAnswerService(const std::shared_ptr<void>& object, const std::string& questionId,
                                     const std::string& ocrQuestionId, bool isSatisfied, EvaluateBlock block);
  void stopEvaluateOcrAnswerServiceService(const void* object);

 private:
  EvaluateOcrAnswerService();
};

}  // namespace kelvo
