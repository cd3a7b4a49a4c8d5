// The application's local web cache configuration: the default cache root
// ("KXWC" in Documents) and the initial page package the bundle carries.
#pragma once

#include <string>

#include "web/cache/KXWebLocalCacheConfig.h"

namespace kelvo {

class MyWebCacheConfig : public KXWebLocalCacheConfig {
 public:
  // The bundle's initial page package (may be missing).
  std::string initialPackagePath() const;
  // The page table's version this configuration expects.
  int configVersion() const { return 1; }
};

}  // namespace kelvo
