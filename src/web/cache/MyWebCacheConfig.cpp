#include "web/cache/MyWebCacheConfig.h"

#include "account/manager/TipsEventManager.h"

namespace kelvo {

bool MyWebCacheConfig::firstLoad() const {
  auto tips = TipsEventManager::sharedManager();
  if (tips->existsTipsEvent(TipsEventManager::kWebCacheConfigFirstLoad)) return false;
  tips->saveTipsEvent(TipsEventManager::kWebCacheConfigFirstLoad);
  return true;
}

}  // namespace kelvo
