// Fetches one question-bank question by id ("mobile/sysq4a2.json") and hands
// its reply on as JSON text for the page that shows it. Process-wide
// singleton (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class KnowledgeQuestion;
class ServiceResultObject;

class GetKnowledgeQuestionService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/sysq4a2.json";
  // The server's code of a question that is shown although it is no longer
  // current.
  static constexpr std::int64_t kOutdatedCode = -5;

  // Called once when the request ends: a question that is always null, the
  // reply as JSON text when the code is 0 or -5 (else nullopt), and the
  // result.
  using KnowledgeBlock = std::function<void(const std::shared_ptr<KnowledgeQuestion>& question,
                                            const std::optional<std::string>& json,
                                            const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<GetKnowledgeQuestionService> getInstance();
  ~GetKnowledgeQuestionService() override;

  void startGetKnowledgeQuestion(const std::shared_ptr<void>& object, const std::string& questionId,
                                 KnowledgeBlock block);
  void stopGetKnowledgeQuestion(const void* object);

 private:
  GetKnowledgeQuestionService();
};

}  // namespace kelvo
