#include "account/master/ReadStarLvUpRemindService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<ReadStarLvUpRemindService> ReadStarLvUpRemindService::getInstance() {
  return sharedInstance<ReadStarLvUpRemindService>([] { return new ReadStarLvUpRemindService; });
}

ReadStarLvUpRemindService::ReadStarLvUpRemindService() = default;
ReadStarLvUpRemindService::~ReadStarLvUpRemindService() = default;

void ReadStarLvUpRemindService::startReadStarLvUpRemind(std::int64_t remind, const std::shared_ptr<void>& object,
                                                        ResultBlock block) {
  // Marking as read changes the server's state, so it takes no response
  // cache: a cached answer would swallow a repeated mark (for a reminder
  // that came back) without the server ever hearing of it.
  startHttpRequest(getRequestUrl(kPath), Value{{"lvlupRemind", remind}}, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     block(reply.result);
                   }));
}

void ReadStarLvUpRemindService::stopReadStarLvUpRemind(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
