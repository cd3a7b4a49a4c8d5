// Posts a follow-up entry under an answer ("mobile/achat.json") and a reply
// under a teacher answer ("mobile/addReply.json"), each with its picture and
// voice uploaded first. Process-wide singleton; main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "qa/service/QaPostingService.h"

namespace kelvo {

class Discuss;

class ProposeDiscussService : public QaPostingService {
 public:
  static constexpr const char* kDiscussPath = "mobile/achat.json";
  static constexpr const char* kVipDiscussPath = "mobile/addReply.json";
  // Once, unless stopped first: the entry and the outcome; code 0 fills the
  // entry's id and time.
  using DiscussBlock = std::function<void(const std::shared_ptr<Discuss>& discuss,
                                          const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<ProposeDiscussService> getInstance();
  ~ProposeDiscussService() override;

  // An entry without its answer, question or question id is refused
  // (QaReply::kMissingValue), nothing sent. One flow per caller for both
  // kinds.
  void startProposeSimpleDiscuss(const std::shared_ptr<Discuss>& discuss, const std::shared_ptr<void>& object,
                                 DiscussBlock block);
  void stopProposeSimpleDiscuss(const void* object);
  // The teacher reply also takes the picture address the server kept.
  void startProposeVipDiscuss(const std::shared_ptr<Discuss>& discuss, const std::shared_ptr<void>& object,
                              DiscussBlock block);
  void stopProposeVipDiscuss(const void* object);

 private:
  ProposeDiscussService();

  void startProposeDiscuss(const std::shared_ptr<Discuss>& discuss, bool vip, const std::shared_ptr<void>& object,
                           DiscussBlock block);
};

}  // namespace kelvo
