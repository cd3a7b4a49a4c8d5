#include "web/cache/MyWebCacheConfig.h"

#include "platform/foundation/Sandbox.h"

namespace kelvo {

std::string MyWebCacheConfig::initialPackagePath() const { return Sandbox::bundleRoot() + "/webcache.zip"; }

}  // namespace kelvo
