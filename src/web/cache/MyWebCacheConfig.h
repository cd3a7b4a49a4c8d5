// The application's local web cache configuration: the default cache root
// ("KXWC" in Documents), rebuilt from the initial package exactly once per
// installation (and again after the build changes, which resets the mark).
// Main thread.
#pragma once

#include "web/cache/KXWebLocalCacheConfig.h"

namespace kelvo {

class MyWebCacheConfig : public KXWebLocalCacheConfig {
 public:
  // True until the first load of an installation has completed (recorded
  // as the one-time tips event 16), and then only for the first question
  // of a run: a run that ended before the cache was filled leaves the event
  // unrecorded and the next start fills it again.
  bool firstLoad() const override;
  // Records tips event 16.
  void firstLoadDidComplete() const override;
  // Forgets that this run has asked, as in a new process.
  static void resetForTesting();
};

}  // namespace kelvo
