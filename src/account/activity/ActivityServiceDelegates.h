// The callers' side of the activity service: one interface per operation,
// with a success method (the models) and a failure method (the result). Set
// on ActivityService by the screens and managers that ask; not retained.
// Main thread.
#pragma once

#include <memory>
#include <vector>

namespace kelvo {

class ActivityBean;
class ChannelActivity;
class ServiceResultObject;
class StoreAd;

class GetActivityDelegate {
 public:
  virtual ~GetActivityDelegate() = default;
  virtual void didGetActivityBeanSuccess(const std::shared_ptr<ActivityBean>& activityBean) = 0;
  virtual void didGetActivityBeanFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

class GetStoreAdDelegate {
 public:
  virtual ~GetStoreAdDelegate() = default;
  virtual void didGetStoreAdsSuccess(const std::vector<std::shared_ptr<StoreAd>>& storeAds) = 0;
  virtual void didGetStoreAdsFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

class GetActivitiesDelegate {
 public:
  virtual ~GetActivitiesDelegate() = default;
  virtual void didGetActivitiesSuccess(const std::shared_ptr<ActivityBean>& normalActivity,
                                       const std::vector<std::shared_ptr<ChannelActivity>>& channelActivities) = 0;
  virtual void didGetActivitiesFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

}  // namespace kelvo
