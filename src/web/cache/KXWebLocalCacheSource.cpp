/*
 * Copies through the virtual makeEmpty, so a subclass that overrides it gets a copy of its own
 * class.
 */
#include "web/cache/KXWebLocalCacheSource.h"

namespace kelvo {

std::shared_ptr<KXWebLocalCacheSource> KXWebLocalCacheSource::copy() const {
  auto copied = makeEmpty();
  copied->setVersion(version());
  copied->setSourceURL(sourceURL());
  copied->setMd5(md5());
  // The fallback source address is stored as an explicit target, so a later setSourceURL on the
  // copy leaves its target unchanged.
  copied->setTargetURL(targetURL());
  return copied;
}

std::shared_ptr<KXWebLocalCacheSource> KXWebLocalCacheSource::makeEmpty() const {
  return std::make_shared<KXWebLocalCacheSource>();
}

}  // namespace kelvo
