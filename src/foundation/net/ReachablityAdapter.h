// The source the reachability manager reads the connection state from, and
// the status numbers it reports. An interface: AFReachablityAdapter is the
// implementation over the HTTP client library's monitor; tests supply their
// own. Held by the manager (shared_ptr). Main thread.
#pragma once

#include <cstdint>
#include <functional>

namespace kelvo {

// The network status: one of the four constants below.
using NetworkStatus = std::uint32_t;
inline constexpr NetworkStatus kNetworkStatusNotReachable = 0;
inline constexpr NetworkStatus kNetworkStatusReachableViaWWAN = 1;
inline constexpr NetworkStatus kNetworkStatusReachableViaWiFi = 2;
// Not yet determined (-1, all bits set).
inline constexpr NetworkStatus kNetworkStatusUnknown = 0xFFFFFFFFu;

class ReachablityAdapter {
 public:
  // Receives each new status, on the main thread.
  using StatusBlock = std::function<void(NetworkStatus)>;

  virtual ~ReachablityAdapter() = default;

  virtual NetworkStatus getCurrentNetworkStatus() = 0;
  // Starts reporting changes to `block`, replacing an earlier block.
  virtual void startMonitoring(StatusBlock block) = 0;
  // Ends the reports.
  virtual void stopMonitoring() = 0;
};

}  // namespace kelvo
