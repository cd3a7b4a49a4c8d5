#include "account/config/FullScreenAdConfig.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void FullScreenAdConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<FullScreenAdConfig>("FullScreenAdConfig")
        .property("fullScreenAds", &FullScreenAdConfig::fullScreenAds)
        .property("fullScreenAdDics", &FullScreenAdConfig::fullScreenAdDics);
  });
}

}  // namespace kelvo
