// The application's local web cache configuration: where the cache lives and
// the initial page package the bundle carries.
#pragma once

#include <string>

namespace kelvo {

class MyWebCacheConfig {
 public:
  // The folder of the cached pages, under Caches.
  std::string cacheFolder() const;
  // The bundle's initial page package (may be missing).
  std::string initialPackagePath() const;
  // The page table's version this configuration expects.
  int configVersion() const { return 1; }
};

}  // namespace kelvo
