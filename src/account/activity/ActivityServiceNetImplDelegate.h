// What the activity service's network side reports to its facade: the
// outcome of each request with the models built from it (empty when the
// reply was not usable). Implemented by ActivityService. Main thread.
#pragma once

#include <memory>
#include <vector>

namespace kelvo {

class ActivityBean;
class ChannelActivity;
class ServiceResultObject;
class StoreAd;

class ActivityServiceNetImplDelegate {
 public:
  virtual ~ActivityServiceNetImplDelegate() = default;
  virtual void resultOfGetActivity(const std::shared_ptr<ServiceResultObject>& result,
                                   const std::shared_ptr<ActivityBean>& activityBean) = 0;
  virtual void resultOfGetStoreAd(const std::shared_ptr<ServiceResultObject>& result,
                                  const std::vector<std::shared_ptr<StoreAd>>& storeAds) = 0;
  virtual void resultOfGetActivities(const std::shared_ptr<ServiceResultObject>& result,
                                     const std::shared_ptr<ActivityBean>& normalActivity,
                                     const std::vector<std::shared_ptr<ChannelActivity>>& channelActivities) = 0;
};

}  // namespace kelvo
