// Reports a user of a leaderboard for pushing his place by cheating: a form
// POST to "mobile/jubaoTop.json" with the user's id and the list reported.
// The caller object keys the request and is what the stop matches; a
// caller that is gone is never called. Process-wide singleton
// (getInstance). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;
class User;

class RankGettingService : public KXHttpRequestService {
 public:
  static constexpr const char* kReportPath = "mobile/jubaoTop.json";
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<RankGettingService> getInstance();

  // `rankType` goes as "topType" (the leaderboard passes the shown list id).
  void startReportRankUser(const std::shared_ptr<User>& user, std::int64_t rankType,
                           const std::shared_ptr<void>& object, ResultBlock block);
  void stopReportRank(const void* object);

 private:
  RankGettingService();
};

}  // namespace kelvo
