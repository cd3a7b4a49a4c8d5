/*
 * Resolves the cache root on each call, recomputing the Documents default every time none is set.
 */
#include "web/cache/KXWebLocalCacheConfig.h"

#include "platform/foundation/Sandbox.h"

namespace kelvo {

std::string KXWebLocalCacheConfig::localCachePath() const {
  if (localCachePath_) return *localCachePath_;
  return Sandbox::documentsPath() + "/KXWC";
}

}  // namespace kelvo
