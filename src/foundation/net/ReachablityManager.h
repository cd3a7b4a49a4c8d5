// Whether the phone has a network connection, and the objects told when it
// changes. It reads the state through an adapter; with none attached (the
// client attaches none) the answer is always "not reachable". One
// process-wide instance (sharedManager), created on first use. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "foundation/net/ReachablityAdapter.h"

namespace kelvo {

class ReachablityObserver;

class ReachablityManager : public std::enable_shared_from_this<ReachablityManager> {
 public:
  // Created once with no adapter and no observers.
  static std::shared_ptr<ReachablityManager> sharedManager();

  // The source of the status (owned); null for none.
  std::shared_ptr<ReachablityAdapter> adapter() const { return adapter_; }
  void setAdapter(std::shared_ptr<ReachablityAdapter> adapter) { adapter_ = std::move(adapter); }

  // The adapter's answer; kNetworkStatusNotReachable without an adapter.
  NetworkStatus getCurrentNetworkStatus() const;
  bool isWifiEnable() const;
  bool isWwanEnable() const;
  bool isInternetEnable() const;

  // Adds `observer` unless it is already there; when it is the first, starts
  // the adapter's monitoring. Returns the current status. The manager keeps
  // the observer alive until stopMonitoring removes it: an observer must
  // stop monitoring to be released.
  NetworkStatus startMonitoring(const std::shared_ptr<ReachablityObserver>& observer);
  // Removes `observer` when present; when none is left, stops the adapter's
  // monitoring.
  void stopMonitoring(const std::shared_ptr<ReachablityObserver>& observer);

  // Back to no adapter and no observers, as created (between tests, which
  // share one process); a monitoring adapter is stopped first.
  void resetForTesting();

 private:
  ReachablityManager() = default;
  // Tells every observer, from a snapshot, each under the exception guard.
  void notifyAllObservers(NetworkStatus status);

  std::shared_ptr<ReachablityAdapter> adapter_;
  // Held strongly, in registration order.
  std::vector<std::shared_ptr<ReachablityObserver>> observers_;
};

}  // namespace kelvo
