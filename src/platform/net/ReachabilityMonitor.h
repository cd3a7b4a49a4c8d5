// Whether the device has a network connection, and through what: the stand-in
// for the phone's reachability monitor. There is no radio to watch here, so the
// status is what the host or a test sets; the host's own network counts as
// Wi-Fi once monitoring starts. Shared instance through sharedMonitor(); main
// thread only; change reports arrive on the main queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kelvo {

class ReachabilityMonitor : public std::enable_shared_from_this<ReachabilityMonitor> {
 public:
  // The platform's numbers.
  enum class Status : std::int32_t {
    Unknown = -1,
    NotReachable = 0,
    ReachableViaWWAN = 1,
    ReachableViaWiFi = 2,
  };

  using ChangeHandler = std::function<void(Status)>;

  static std::shared_ptr<ReachabilityMonitor> sharedMonitor();
  // A separate monitor, starting Unknown.
  static std::shared_ptr<ReachabilityMonitor> create();

  Status status() const { return status_; }
  bool isReachable() const { return isReachableViaWWAN() || isReachableViaWiFi(); }
  bool isReachableViaWWAN() const { return status_ == Status::ReachableViaWWAN; }
  bool isReachableViaWiFi() const { return status_ == Status::ReachableViaWiFi; }

  // Called on the main queue, on a later turn: once when monitoring starts,
  // with the status found then, and after each change while monitoring.
  // Reports still queued when monitoring stops are dropped.
  void setStatusChangeHandler(ChangeHandler handler) { handler_ = std::move(handler); }

  // Starts reporting. A status still Unknown becomes ReachableViaWiFi (the
  // host's connection), as a real monitor settles on the link it finds.
  void startMonitoring();
  void stopMonitoring();
  bool isMonitoring() const { return monitoring_; }

  // The host's flags and tests set the connection; a change is reported
  // while monitoring.
  void setStatus(Status status);

 private:
  ReachabilityMonitor() = default;
  void report();

  Status status_ = Status::Unknown;
  bool monitoring_ = false;
  // Counts monitoring sessions, so a report queued in an earlier one is dropped.
  std::uint64_t session_ = 0;
  ChangeHandler handler_;
};

}  // namespace kelvo
