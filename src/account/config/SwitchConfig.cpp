#include "account/config/SwitchConfig.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void SwitchConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<SwitchConfig>("SwitchConfig")
        .property("isSupportTelecom", &SwitchConfig::isSupportTelecom)
        .property("isUseMagicStick", &SwitchConfig::isUseMagicStick)
        .property("hasAppRecommend", &SwitchConfig::hasAppRecommend)
        .property("isSearchCompositionOn", &SwitchConfig::isSearchCompositionOn);
  });
}

}  // namespace kelvo
