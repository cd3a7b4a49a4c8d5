// Deletes one of the user's own questions ("mobile/delwt.json").
// Process-wide singleton; main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class DeleteQuestionService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/delwt.json";
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<DeleteQuestionService> getInstance();
  ~DeleteQuestionService() override;

  // An empty id is refused (QaReply::kMissingValue), nothing sent.
  void startDeleteQuestion(const std::string& questionId, const std::shared_ptr<void>& object, ResultBlock block);
  void stopDeleteQuestion(const void* object);

 private:
  DeleteQuestionService();
};

}  // namespace kelvo
