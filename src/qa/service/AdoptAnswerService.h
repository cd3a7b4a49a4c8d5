// Adopts an answer as the best one of its question, optionally adding an
// extra reward ("mobile/adoptBestAnswer.json"). Process-wide singleton; main
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;
class UserAnswer;
class UserMoney;
class UserQuestion;

class AdoptAnswerService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/adoptBestAnswer.json";
  // On success (code 0 or 1) the answer is adopted, the question's adoptCnt
  // grows by one, and the block gets the currency returned and the award
  // points (each 0 when absent); otherwise 0, 0 and nothing changes.
  using AdoptBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result, std::int64_t returned,
                                        std::int64_t awardPoints)>;

  static std::shared_ptr<AdoptAnswerService> getInstance();
  ~AdoptAnswerService() override;

  // `extra` may be null (no extra reward). A missing answer, question or
  // question id is refused (QaReply::kMissingValue).
  void startAdoptBestAnswer(const std::shared_ptr<UserAnswer>& answer, const std::shared_ptr<UserQuestion>& question,
                            const std::shared_ptr<UserMoney>& extra, const std::shared_ptr<void>& object,
                            AdoptBlock block);

  // "wenTiId", "daAnId" and, with an extra reward, "extPibbet" (its Pibbet,
  // 0 included); nullopt when the answer, question or question id is
  // missing.
  static std::optional<Value> adoptValues(const std::shared_ptr<UserAnswer>& answer,
                                          const std::shared_ptr<UserQuestion>& question,
                                          const std::shared_ptr<UserMoney>& extra);

 private:
  AdoptAnswerService();
};

}  // namespace kelvo
