#include "account/config/BannerConfig.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void BannerConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<BannerConfig>("BannerConfig")
        .property("bannerConfigs", &BannerConfig::bannerConfigs);
  });
}

}  // namespace kelvo
