#include "social/service/GetWeiboTopicService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<GetWeiboTopicService> GetWeiboTopicService::getInstance() {
  return sharedInstance<GetWeiboTopicService>([] { return new GetWeiboTopicService; });
}

GetWeiboTopicService::GetWeiboTopicService() = default;
GetWeiboTopicService::~GetWeiboTopicService() = default;

void GetWeiboTopicService::startGetWeiboTopic(const std::shared_ptr<void>& object, ResultBlock block) {
  startHttpRequest(getRequestUrl(kPath), Value(), object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(reply.result);
                   }));
}

void GetWeiboTopicService::stopGetWeiboTopic(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
