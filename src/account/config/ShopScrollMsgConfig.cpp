#include "account/config/ShopScrollMsgConfig.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void ShopScrollMsgConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<ShopScrollMsgConfig>("ShopScrollMsgConfig")
        .property("timesPerDay", &ShopScrollMsgConfig::timesPerDay)
        .property("numsPerTime", &ShopScrollMsgConfig::numsPerTime)
        .property("delayTime", &ShopScrollMsgConfig::delayTime)
        .property("durationPerMsg", &ShopScrollMsgConfig::durationPerMsg);
  });
}

}  // namespace kelvo
