#include "account/activity/ActivityService.h"

#include "account/activity/ActivityServiceDelegates.h"
#include "account/activity/ActivityServiceNetImpl.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {

std::shared_ptr<ActivityService> ActivityService::getInstance() {
  static const std::shared_ptr<ActivityService> instance = [] {
    std::shared_ptr<ActivityService> made(new ActivityService);
    made->netImpl_->delegate = made;
    return made;
  }();
  return instance;
}

ActivityService::ActivityService() : netImpl_(ActivityServiceNetImpl::getInstance()) {}
ActivityService::~ActivityService() = default;

void ActivityService::startGetActivity() { netImpl_->startGetActivity(); }
void ActivityService::cancelGetActivity() { netImpl_->cancelGetActivity(); }
void ActivityService::startGetStoreAds() { netImpl_->startGetStoreAds(); }
void ActivityService::cancelGetStoreAds() { netImpl_->cancelGetStoreAds(); }
void ActivityService::startGetActivities() { netImpl_->startGetActivities(); }
void ActivityService::cancelGetActivities() { netImpl_->cancelGetActivities(); }

void ActivityService::resultOfGetActivity(const std::shared_ptr<ServiceResultObject>& result,
                                          const std::shared_ptr<ActivityBean>& activityBean) {
  auto target = getActivityDelegate.lock();
  if (!target) return;
  if (result->code == 0) {
    target->didGetActivityBeanSuccess(activityBean);
  } else {
    target->didGetActivityBeanFail(result);
  }
}

void ActivityService::resultOfGetStoreAd(const std::shared_ptr<ServiceResultObject>& result,
                                         const std::vector<std::shared_ptr<StoreAd>>& storeAds) {
  auto target = getStoreAdDelegate.lock();
  if (!target) return;
  if (result->code == 0) {
    target->didGetStoreAdsSuccess(storeAds);
  } else {
    target->didGetStoreAdsFail(result);
  }
}

void ActivityService::resultOfGetActivities(const std::shared_ptr<ServiceResultObject>& result,
                                            const std::shared_ptr<ActivityBean>& normalActivity,
                                            const std::vector<std::shared_ptr<ChannelActivity>>& channelActivities) {
  auto target = getActivitiesDelegate.lock();
  if (!target) return;
  if (result->code == 0) {
    target->didGetActivitiesSuccess(normalActivity, channelActivities);
  } else {
    target->didGetActivitiesFail(result);
  }
}

}  // namespace kelvo
