#include "account/config/WeiboConfig.h"

#include <mutex>

#include "platform/foundation/ClassRegistry.h"

namespace kelvo {

void WeiboConfig::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<WeiboConfig>("WeiboConfig")
        .property("weiboTopic", &WeiboConfig::weiboTopic);
  });
}

}  // namespace kelvo
