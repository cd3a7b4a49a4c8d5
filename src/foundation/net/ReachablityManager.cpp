#include "foundation/net/ReachablityManager.h"

#include <algorithm>

#include "foundation/ExceptionGuard.h"
#include "foundation/net/ReachablityObserver.h"

namespace kelvo {

std::shared_ptr<ReachablityManager> ReachablityManager::sharedManager() {
  static const std::shared_ptr<ReachablityManager> manager(new ReachablityManager);
  return manager;
}

NetworkStatus ReachablityManager::getCurrentNetworkStatus() const {
  return adapter_ ? adapter_->getCurrentNetworkStatus() : kNetworkStatusNotReachable;
}

bool ReachablityManager::isWifiEnable() const { return getCurrentNetworkStatus() == kNetworkStatusReachableViaWiFi; }

bool ReachablityManager::isWwanEnable() const { return getCurrentNetworkStatus() == kNetworkStatusReachableViaWWAN; }

bool ReachablityManager::isInternetEnable() const { return isWifiEnable() || isWwanEnable(); }

NetworkStatus ReachablityManager::startMonitoring(const std::shared_ptr<ReachablityObserver>& observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
    if (observers_.size() == 1 && adapter_) {
      adapter_->startMonitoring([weak = weak_from_this()](NetworkStatus status) {
        if (auto self = weak.lock()) self->notifyAllObservers(status);
      });
    }
  }
  return getCurrentNetworkStatus();
}

void ReachablityManager::stopMonitoring(const std::shared_ptr<ReachablityObserver>& observer) {
  const auto it = std::find(observers_.begin(), observers_.end(), observer);
  if (it == observers_.end()) return;
  observers_.erase(it);
  if (observers_.empty() && adapter_) adapter_->stopMonitoring();
}

void ReachablityManager::resetForTesting() {
  if (!observers_.empty() && adapter_) adapter_->stopMonitoring();
  observers_.clear();
  adapter_.reset();
}

void ReachablityManager::notifyAllObservers(NetworkStatus status) {
  // A snapshot, so observers may start or stop monitoring from their handler.
  const auto snapshot = observers_;
  for (const auto& observer : snapshot) runGuarded([&] { observer->networkStatusOnChanged(status); });
}

}  // namespace kelvo
