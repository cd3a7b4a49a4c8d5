#include "foundation/app/AppData.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void AppData::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<AppData>("AppData")
        .property("appKey", &AppData::appKey)
        .property("appId", &AppData::appId)
        .property("appChannel", &AppData::appChannel)
        .property("appPlatform", &AppData::appPlatform)
        .property("appVersionName", &AppData::appVersionName)
        .property("appVersionCode", &AppData::appVersionCode);
  });
}

}  // namespace kelvo
