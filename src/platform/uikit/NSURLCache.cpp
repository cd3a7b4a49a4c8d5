#include "platform/uikit/NSURLCache.h"

#include "platform/uikit/WebEngineLoader.h"

namespace kelvo {

std::shared_ptr<NSURLCache> NSURLCache::sharedURLCache() {
  static const auto cache = std::make_shared<NSURLCache>();
  return cache;
}

void NSURLCache::removeAllCachedResponses() {
  if (auto* engine = WebEngineLoader::shared().loadedEngine()) engine->clearCaches();
}

}  // namespace kelvo
