// Thanks the author of an answer ("mobile/appreciateda.json").
// Process-wide singleton; main thread.
#pragma once

#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class HttpRequestTask;
class ServiceResultObject;
class UserAnswer;
class UserQuestion;

class AppreciateAnswerService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/appreciateda.json";
  // On success (code 0 or 1) the answer counts as thanked.
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<AppreciateAnswerService> getInstance();
  ~AppreciateAnswerService() override;

  // A missing answer, question or question id is refused
  // (QaReply::kMissingValue).
  void startAppreciateAnswerOnly(const std::shared_ptr<UserAnswer>& answer,
                                 const std::shared_ptr<UserQuestion>& question, const std::shared_ptr<void>& object,
                                 ResultBlock block);
  // The thanks request, not started; null when a value is missing.
  std::shared_ptr<HttpRequestTask> getAppreciateTask(const std::shared_ptr<UserAnswer>& answer,
                                                     const std::shared_ptr<UserQuestion>& question,
                                                     const std::shared_ptr<void>& object, ResultBlock block);

 private:
  AppreciateAnswerService();
};

}  // namespace kelvo
