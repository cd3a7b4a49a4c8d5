/*
 * Sends a leaderboard report as a single form POST through the shared HTTP request service,
 * passing the result alone to the caller's block.
 */
#include "daily/service/RankGettingService.h"

#include <utility>

#include "account/model/User.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<RankGettingService> RankGettingService::getInstance() {
  return sharedInstance<RankGettingService>([] { return new RankGettingService; });
}

RankGettingService::RankGettingService() = default;

void RankGettingService::startReportRankUser(const std::shared_ptr<User>& user, std::int64_t rankType,
                                             const std::shared_ptr<void>& object, ResultBlock block) {
  // A null user is sent with an empty "destUserId".
  const Value values = {{"destUserId", user ? user->userId : std::string()}, {"topType", rankType}};
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kReportPath), values, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(reply.result);
                   }));
}

// Stops by the same URL and caller object the request was started with.
void RankGettingService::stopReportRank(const void* object) { stopHttpRequest(getRequestUrl(kReportPath), object); }

}  // namespace kelvo
