#include "account/activity/OperatingService.h"

#include "account/activity/OperatingServiceDelegates.h"
#include "account/activity/OperatingServiceNetImpl.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {

std::shared_ptr<OperatingService> OperatingService::getInstance() {
  // Never destroyed: screens and windows that outlive main (the tips window
  // a singleton holds) still clear their slots on it while statics go.
  static const auto* instance = new std::shared_ptr<OperatingService>([] {
    std::shared_ptr<OperatingService> made(new OperatingService);
    made->netImpl_->delegate = made;
    return made;
  }());
  return *instance;
}

OperatingService::OperatingService() : netImpl_(OperatingServiceNetImpl::getInstance()) {}
OperatingService::~OperatingService() = default;

void OperatingService::startGetFullScreenAdConfig() { netImpl_->startGetFullScreenConfig(); }
void OperatingService::cancelGetFullSceenAdConfig() { netImpl_->cancelGetFullScreenConfig(); }
void OperatingService::startGetActivityTipsConfig() { netImpl_->startGetActivityTipsConfig(); }
void OperatingService::cancelGetActivityTipsConfig() { netImpl_->cancelGetActivityTipsConfig(); }

void OperatingService::resultOfGetFullScreenAdConfig(const std::shared_ptr<ServiceResultObject>& result,
                                                     const std::optional<Value>& config) {
  auto target = getFullScreenAdConfigDelegate.lock();
  if (!target) return;
  if (result->code == 0) {
    target->didGetFullScreenAdConfigSuccess(config);
  } else {
    target->didGetFullScreenAdConfigFail(result);
  }
}

void OperatingService::resultOfGetActivityTipsConfig(const std::shared_ptr<ServiceResultObject>& result,
                                                     const std::shared_ptr<OperatingActivityTipsConfig>& config) {
  auto target = getActivityTipsConfigDelegate.lock();
  if (!target) return;
  if (result->code == 0) {
    target->didGetActivityTipsConfigSuccess(config);
  } else {
    target->didGetActivityTipsConfigFail(result);
  }
}

}  // namespace kelvo
