// Package records for the web cache tests, filled as a package list gives
// them.
#pragma once

#include <memory>
#include <string>

#include "web/cache/KXWebLocalCacheSource.h"

namespace kelvo::testing {

inline std::shared_ptr<KXWebLocalCacheSource> makeSource(const std::string& sourceURL, const std::string& target,
                                                         const std::string& version, const std::string& md5) {
  auto source = std::make_shared<KXWebLocalCacheSource>();
  source->setSourceURL(sourceURL);
  source->setTargetURL(target);
  source->setVersion(version);
  source->setMd5(md5);
  return source;
}

}  // namespace kelvo::testing
