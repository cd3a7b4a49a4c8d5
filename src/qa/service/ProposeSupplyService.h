// Posts a supplement to a question ("mobile/aqex.json"), its photo (already
// JPEG) uploaded first. Process-wide singleton; main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "qa/service/QaPostingService.h"

namespace kelvo {

class SupplyQuestion;

class ProposeSupplyService : public QaPostingService {
 public:
  static constexpr const char* kPath = "mobile/aqex.json";
  // Once, unless stopped first: the outcome, the supplement, and whether
  // the flow ended in the upload (nothing posted).
  using SupplyBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result,
                                         const std::shared_ptr<SupplyQuestion>& supply, bool uploadFailed)>;

  static std::shared_ptr<ProposeSupplyService> getInstance();
  ~ProposeSupplyService() override;

  // A supplement without its question (or the question's id) is refused
  // (QaReply::kMissingValue), nothing sent.
  void startProposeSupply(const std::shared_ptr<SupplyQuestion>& supply, const std::shared_ptr<void>& object,
                          SupplyBlock block);
  void stopProposeSupply(const void* object);

  // The post's values: "qid", "content" (when the supplement has text) and
  // "imgUrl" (the uploaded photo's address, when there is one).
  static Value supplyValues(const std::string& questionId, const SupplyQuestion& supply);

 private:
  ProposeSupplyService();
};

}  // namespace kelvo
