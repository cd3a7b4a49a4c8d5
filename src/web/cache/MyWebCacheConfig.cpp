#include "web/cache/MyWebCacheConfig.h"

#include <atomic>

#include "account/manager/TipsEventManager.h"

namespace kelvo {

bool MyWebCacheConfig::firstLoad() const {
  // One rebuild a run at most, whatever the later questions find.
  static std::atomic<bool> askedThisRun{false};
  if (TipsEventManager::sharedManager()->existsTipsEvent(TipsEventManager::kWebCacheConfigFirstLoad)) return false;
  return !askedThisRun.exchange(true);
}

void MyWebCacheConfig::firstLoadDidComplete() const {
  TipsEventManager::sharedManager()->saveTipsEvent(TipsEventManager::kWebCacheConfigFirstLoad);
}

}  // namespace kelvo
