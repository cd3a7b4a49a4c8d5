#include "account/master/MasterConfig.h"

#include <mutex>

#include "account/model/StarData.h"
#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void MasterConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    StarData::registerClass();
    ClassRegistry::define<MasterConfig>("MasterConfig")
        .property("starType", &MasterConfig::starType)
        .property("starName", &MasterConfig::starName)
        .property("starRequirement", &MasterConfig::starRequirement)
        .property("minBaseNumber", &MasterConfig::minBaseNumber)
        .property("maxBaseNumber", &MasterConfig::maxBaseNumber);
  });
}

}  // namespace kelvo
