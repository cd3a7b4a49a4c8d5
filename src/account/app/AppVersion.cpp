#include "account/app/AppVersion.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void AppVersion::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<AppVersion>("AppVersion")
        .property("releaseVersionName", &AppVersion::releaseVersionName)
        .property("releaseVersionCode", &AppVersion::releaseVersionCode)
        .property("releaseSubVersionCode", &AppVersion::releaseSubVersionCode)
        .property("features", &AppVersion::features)
        .property("downloadURL", &AppVersion::downloadURL)
        .property("isForceUpdate", &AppVersion::isForceUpdate)
        .property("isTarget", &AppVersion::isTarget)
        .property("checkRound", &AppVersion::checkRound)
        .property("checkTimes", &AppVersion::checkTimes);
  });
}

}  // namespace kelvo
