#include "account/config/MasterInfoConfig.h"

#include <mutex>

#include "account/master/MasterConfig.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void MasterInfoConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    MasterConfig::registerClass();
    ClassRegistry::define<MasterInfoConfig>("MasterInfoConfig")
        .property("starLevelConfigs", &MasterInfoConfig::starLevelConfigs)
        .property("starEnterConfigs", &MasterInfoConfig::starEnterConfigs);
  });
}

}  // namespace kelvo
