#include "social/service/GetShareRewardService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<GetShareRewardService> GetShareRewardService::getInstance() {
  return sharedInstance<GetShareRewardService>([] { return new GetShareRewardService; });
}

GetShareRewardService::GetShareRewardService() = default;
GetShareRewardService::~GetShareRewardService() = default;

void GetShareRewardService::startGetShareReward(const std::optional<std::string>& destination,
                                                const std::shared_ptr<void>& object, ResultBlock block) {
  Value values = Value::object();
  if (destination) values["destination"] = *destination;
  startHttpRequest(getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(reply.result);
                   }));
}

void GetShareRewardService::stopGetShareReward(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
