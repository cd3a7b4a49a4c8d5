#include "account/app/AppSubversion.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void AppSubversion::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<AppSubversion>("AppSubversion")
        .property("channelName", &AppSubversion::channelName)
        .property("versionCode", &AppSubversion::versionCode)
        .property("subVersion", &AppSubversion::subVersion)
        .property("versionName", &AppSubversion::versionName)
        .property("subFeatures", &AppSubversion::subFeatures)
        .property("downloadURL", &AppSubversion::downloadURL);
  });
}

}  // namespace kelvo
