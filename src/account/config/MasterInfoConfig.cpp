#include "account/config/MasterInfoConfig.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void MasterInfoConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<MasterInfoConfig>("MasterInfoConfig")
        .property("starLevelConfigs", &MasterInfoConfig::starLevelConfigs)
        .property("starEnterConfigs", &MasterInfoConfig::starEnterConfigs);
  });
}

}  // namespace kelvo
