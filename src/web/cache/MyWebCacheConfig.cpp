#include "web/cache/MyWebCacheConfig.h"

#include <atomic>

#include "account/manager/TipsEventManager.h"

namespace kelvo {

namespace {

// One rebuild a run at most, whatever the later questions find.
std::atomic<bool> askedThisRun{false};

}  // namespace

bool MyWebCacheConfig::firstLoad() const {
  if (TipsEventManager::sharedManager()->existsTipsEvent(TipsEventManager::kWebCacheConfigFirstLoad)) return false;
  return !askedThisRun.exchange(true);
}

void MyWebCacheConfig::resetForTesting() { askedThisRun = false; }

void MyWebCacheConfig::firstLoadDidComplete() const {
  TipsEventManager::sharedManager()->saveTipsEvent(TipsEventManager::kWebCacheConfigFirstLoad);
}

}  // namespace kelvo
