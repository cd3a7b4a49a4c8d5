#include "foundation/net/AFReachablityAdapter.h"

#include <utility>

#include "platform/net/ReachabilityMonitor.h"

namespace kelvo {

std::shared_ptr<AFReachablityAdapter> AFReachablityAdapter::create() {
  return create(ReachabilityMonitor::sharedMonitor());
}

std::shared_ptr<AFReachablityAdapter> AFReachablityAdapter::create(
    const std::shared_ptr<ReachabilityMonitor>& monitor) {
  return std::shared_ptr<AFReachablityAdapter>(new AFReachablityAdapter(monitor));
}

AFReachablityAdapter::AFReachablityAdapter(const std::shared_ptr<ReachabilityMonitor>& monitor)
    : reachabilityManager_(monitor) {}

AFReachablityAdapter::~AFReachablityAdapter() {
  if (!listening_) return;
  if (auto monitor = reachabilityManager_.lock()) monitor->setStatusChangeHandler(nullptr);
}

NetworkStatus AFReachablityAdapter::getCurrentNetworkStatus() {
  const auto monitor = reachabilityManager_.lock();
  if (!monitor) return kNetworkStatusNotReachable;
  if (monitor->isReachableViaWiFi()) return kNetworkStatusReachableViaWiFi;
  if (monitor->isReachableViaWWAN()) return kNetworkStatusReachableViaWWAN;
  return kNetworkStatusNotReachable;
}

void AFReachablityAdapter::startMonitoring(StatusBlock block) {
  handler_ = std::move(block);
  const auto monitor = reachabilityManager_.lock();
  if (!monitor) return;
  monitor->setStatusChangeHandler([weak = weak_from_this()](ReachabilityMonitor::Status status) {
    if (auto self = weak.lock()) self->reachabilityChanged(static_cast<std::int64_t>(status));
  });
  listening_ = true;
  monitor->startMonitoring();
}

void AFReachablityAdapter::stopMonitoring() {
  const auto monitor = reachabilityManager_.lock();
  if (!monitor) return;
  if (listening_) monitor->setStatusChangeHandler(nullptr);
  listening_ = false;
  monitor->stopMonitoring();
}

void AFReachablityAdapter::reachabilityChanged(std::int64_t status) {
  NetworkStatus known;
  switch (status) {
    case 0:
      known = kNetworkStatusNotReachable;
      break;
    case 1:
      known = kNetworkStatusReachableViaWWAN;
      break;
    case 2:
      known = kNetworkStatusReachableViaWiFi;
      break;
    case -1:
      known = kNetworkStatusUnknown;
      break;
    default:
      return;
  }
  // A copy: the block may stop or restart the monitoring, replacing handler_.
  if (auto handler = handler_) handler(known);
}

}  // namespace kelvo
