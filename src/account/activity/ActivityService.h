// The activity service the screens and managers call: starts and cancels the
// activity zone entry, store advert and activity list requests, and routes
// each outcome to the operation's delegate (code 0 to its success method,
// any other code to its failure method). Process-wide singleton
// (getInstance) over ActivityServiceNetImpl. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "account/activity/ActivityServiceNetImplDelegate.h"

namespace kelvo {

class ActivityServiceNetImpl;
class GetActivitiesDelegate;
class GetActivityDelegate;
class GetStoreAdDelegate;

class ActivityService : public ActivityServiceNetImplDelegate {
 public:
  // Made on first use, as the network side's delegate.
  static std::shared_ptr<ActivityService> getInstance();
  ~ActivityService() override;

  void startGetActivity();
  void cancelGetActivity();
  void startGetStoreAds();
  void cancelGetStoreAds();
  void startGetActivities();
  void cancelGetActivities();

  void resultOfGetActivity(const std::shared_ptr<ServiceResultObject>& result,
                           const std::shared_ptr<ActivityBean>& activityBean) override;
  void resultOfGetStoreAd(const std::shared_ptr<ServiceResultObject>& result,
                          const std::vector<std::shared_ptr<StoreAd>>& storeAds) override;
  void resultOfGetActivities(const std::shared_ptr<ServiceResultObject>& result,
                             const std::shared_ptr<ActivityBean>& normalActivity,
                             const std::vector<std::shared_ptr<ChannelActivity>>& channelActivities) override;

  // Not retained: a delegate going away stops hearing.
  std::weak_ptr<GetActivityDelegate> getActivityDelegate;
  std::weak_ptr<GetStoreAdDelegate> getStoreAdDelegate;
  std::weak_ptr<GetActivitiesDelegate> getActivitiesDelegate;

 private:
  ActivityService();

  std::shared_ptr<ActivityServiceNetImpl> netImpl_;
};

}  // namespace kelvo
