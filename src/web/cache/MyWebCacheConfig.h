// The application's local web cache configuration: the default cache root
// ("KXWC" in Documents), rebuilt from the initial package exactly once per
// installation (and again after the build changes, which resets the mark).
// Main thread.
#pragma once

#include "web/cache/KXWebLocalCacheConfig.h"

namespace kelvo {

class MyWebCacheConfig : public KXWebLocalCacheConfig {
 public:
  // True the first time it is asked in an installation, recorded as the
  // one-time tips event 16; false on every later call.
  bool firstLoad() const override;
};

}  // namespace kelvo
