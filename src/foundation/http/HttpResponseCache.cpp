#include "foundation/http/HttpResponseCache.h"

#include "foundation/http/HttpCacheManager.h"

namespace kelvo {

std::shared_ptr<HttpResponseCache> HttpResponseCache::shared() { return HttpCacheManager::sharedManager(); }

}  // namespace kelvo
