#include "account/config/StoreBannerConfig.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void StoreBannerConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<StoreBannerConfig>("StoreBannerConfig")
        .property("bannerConfigs", &StoreBannerConfig::getBannerConfigs, &StoreBannerConfig::setBannerConfigs);
  });
}

}  // namespace kelvo
