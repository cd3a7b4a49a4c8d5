// For a posted question: the bank questions the server matched by
// recognising its photo ("mobile/ocrwenti.json"), and the poll of whether
// that recognition has finished ("mobile/ocrlx.json"). Process-wide
// singleton; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;
class SystemQuestion;
class UserQuestion;

class GetOcrQuestionsService : public KXHttpRequestService {
 public:
  static constexpr const char* kQuestionsPath = "mobile/ocrwenti.json";
  static constexpr const char* kPollPath = "mobile/ocrlx.json";
  // "result.value.lunxunState" of a finished recognition, the only state
  // whose answer page address is read.
  static constexpr std::int64_t kFinishedState = 3;

  // Code 0: the matched questions and whether the user rated them; else
  // nullopt and false.
  using QuestionsBlock = std::function<void(const std::optional<std::vector<std::shared_ptr<SystemQuestion>>>& list,
                                            bool evaluated, const std::shared_ptr<ServiceResultObject>& result)>;
  // On success (0 or 1) the state and, when finished, the page address;
  // otherwise 0 and nullopt.
  using PollBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result, std::int64_t state,
                                       const std::optional<std::string>& pageUrl)>;

  static std::shared_ptr<GetOcrQuestionsService> getInstance();
  ~GetOcrQuestionsService() override;

  // An empty question id is refused (QaReply::kMissingValue).
  void startGetOcrQuestionsService(const std::shared_ptr<void>& object, const std::string& questionId,
                                   QuestionsBlock block);
  void stopGetOcrQuestionsService(const void* object);
  void startPollingOCRResult(const std::shared_ptr<UserQuestion>& question, const std::shared_ptr<void>& object,
                             PollBlock block);
  void stopPollingOCRResult(const void* object);

 private:
  GetOcrQuestionsService();
};

}  // namespace kelvo
