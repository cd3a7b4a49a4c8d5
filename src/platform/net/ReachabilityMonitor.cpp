#include "platform/net/ReachabilityMonitor.h"

#include "platform/foundation/Dispatch.h"

namespace kelvo {

std::shared_ptr<ReachabilityMonitor> ReachabilityMonitor::sharedMonitor() {
  static const std::shared_ptr<ReachabilityMonitor> monitor = create();
  return monitor;
}

std::shared_ptr<ReachabilityMonitor> ReachabilityMonitor::create() {
  return std::shared_ptr<ReachabilityMonitor>(new ReachabilityMonitor);
}

void ReachabilityMonitor::startMonitoring() {
  if (monitoring_) return;
  monitoring_ = true;
  ++session_;
  if (status_ == Status::Unknown) status_ = Status::ReachableViaWiFi;
  report();
}

void ReachabilityMonitor::stopMonitoring() {
  monitoring_ = false;
  ++session_;
}

void ReachabilityMonitor::setStatus(Status status) {
  if (status == status_) return;
  status_ = status;
  if (monitoring_) report();
}

void ReachabilityMonitor::report() {
  dispatchMainAsync([weak = weak_from_this(), session = session_, status = status_] {
    auto self = weak.lock();
    if (!self || !self->monitoring_ || self->session_ != session) return;
    if (auto handler = self->handler_) handler(status);
  });
}

}  // namespace kelvo
