// What an object registered with the reachability manager implements to hear
// of connection changes. Observers are held weakly by the manager. Main thread.
#pragma once

#include "foundation/net/ReachablityAdapter.h"

namespace kelvo {

class ReachablityObserver {
 public:
  virtual ~ReachablityObserver() = default;
  // Called on the main thread with each new status; an exception it throws
  // is announced and does not stop the other observers.
  virtual void networkStatusOnChanged(NetworkStatus status) = 0;
};

}  // namespace kelvo
