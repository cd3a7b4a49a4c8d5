// Reports an error in a question-bank question ("mobile/addSysQaJiuCuo.json")
// with the user's text. Process-wide singleton (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class SystemQuestionCorrectService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/addSysQaJiuCuo.json";

  // Called once when the request ends, with its result, success or not.
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<SystemQuestionCorrectService> getInstance();
  ~SystemQuestionCorrectService() override;

  // `content` is the report as the user wrote it: the request encodes it.
  void startCorrectSystemQuestion(const std::shared_ptr<void>& object, const std::string& systemQuestionId,
                                  const std::string& content, ResultBlock block);
  void stopCorrectSystemQuestion(const void* object);

 private:
  SystemQuestionCorrectService();
};

}  // namespace kelvo
