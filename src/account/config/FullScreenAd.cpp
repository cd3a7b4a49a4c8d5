#include "account/config/FullScreenAd.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void FullScreenAd::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<FullScreenAd>("FullScreenAd")
        .property("imgUrl", &FullScreenAd::imgUrl)
        .property("startTime", &FullScreenAd::startTime)
        .property("endTime", &FullScreenAd::endTime)
        .property("durationPerTime", &FullScreenAd::durationPerTime)
        .property("showTimesPerUser", &FullScreenAd::showTimesPerUser)
        .property("showTimesPerDay", &FullScreenAd::showTimesPerDay)
        .property("destinationKey", &FullScreenAd::destinationKey);
  });
}

}  // namespace kelvo
