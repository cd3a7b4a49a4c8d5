// The reachability adapter over the HTTP client library's reachability
// monitor: answers Wi-Fi / mobile network / none from the monitor and passes
// its change reports on. Held by whoever attaches it to the reachability
// manager (shared_ptr). Main thread; reports arrive on the main queue.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/net/ReachablityAdapter.h"

namespace kelvo {

class ReachabilityMonitor;

class AFReachablityAdapter : public ReachablityAdapter, public std::enable_shared_from_this<AFReachablityAdapter> {
 public:
  // Over the library's shared monitor, or another one (held weakly).
  static std::shared_ptr<AFReachablityAdapter> create();
  static std::shared_ptr<AFReachablityAdapter> create(const std::shared_ptr<ReachabilityMonitor>& monitor);
  // Stops listening to the monitor.
  ~AFReachablityAdapter() override;

  // WiFi when the monitor reports Wi-Fi, else the mobile network when it
  // reports that, else not reachable (an undetermined monitor included).
  NetworkStatus getCurrentNetworkStatus() override;
  // Keeps `block`, listens to the monitor's change reports and starts it.
  void startMonitoring(StatusBlock block) override;
  // Stops listening and stops the monitor.
  void stopMonitoring() override;

  // A change report carrying the monitor's status number: 0, 1, 2 and -1 go
  // to the kept block; any other number is ignored.
  void reachabilityChanged(std::int64_t status);

 private:
  explicit AFReachablityAdapter(const std::shared_ptr<ReachabilityMonitor>& monitor);

  std::weak_ptr<ReachabilityMonitor> reachabilityManager_;
  StatusBlock handler_;
  bool listening_ = false;  // the monitor's change handler is ours
};

}  // namespace kelvo
