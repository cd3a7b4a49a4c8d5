#include "account/master/ReadStarLvUpRemindService.h"

#include <utility>

#include "account/ServiceReply.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<ReadStarLvUpRemindService> ReadStarLvUpRemindService::getInstance() {
  static const std::shared_ptr<ReadStarLvUpRemindService> instance(new ReadStarLvUpRemindService);
  return instance;
}

ReadStarLvUpRemindService::ReadStarLvUpRemindService() = default;
ReadStarLvUpRemindService::~ReadStarLvUpRemindService() = default;

void ReadStarLvUpRemindService::startReadStarLvUpRemind(std::int64_t remind, const std::shared_ptr<void>& object,
                                                        ResultBlock block) {
  // Marking as read changes the server's state, so it takes no response
  // cache: a cached answer would swallow a repeated mark (for a reminder
  // that came back) without the server ever hearing of it.
  std::weak_ptr<void> caller = object;
  startHttpRequest(getRequestUrl(kPath), Value{{"lvlupRemind", remind}}, object,
                   [caller, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     if (!caller.lock() || !block) return;
                     block(ServiceReply::resultOf(observable));
                   });
}

void ReadStarLvUpRemindService::stopReadStarLvUpRemind(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
