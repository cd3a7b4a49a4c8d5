#include "foundation/net/ReachablityManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ExceptionGuard.h"
#include "foundation/net/AFReachablityAdapter.h"
#include "foundation/net/ReachablityObserver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ReachabilityMonitor.h"

namespace kelvo {
namespace {
namespace reachablity_manager_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FakeAdapter : public ReachablityAdapter {
 public:
  NetworkStatus getCurrentNetworkStatus() override { return status; }
  void startMonitoring(StatusBlock block) override {
    ++starts;
    this->block = std::move(block);
  }
  void stopMonitoring() override { ++stops; }

  // What the platform would report.
  void report(NetworkStatus newStatus) {
    status = newStatus;
    if (block) block(newStatus);
  }

  NetworkStatus status = kNetworkStatusNotReachable;
  StatusBlock block;
  int starts = 0;
  int stops = 0;
};

class RecordingObserver : public ReachablityObserver {
 public:
  void networkStatusOnChanged(NetworkStatus status) override {
    heard.push_back(status);
    if (onHeard) onHeard();
  }
  std::vector<NetworkStatus> heard;
  std::function<void()> onHeard;
};

class ThrowingObserver : public ReachablityObserver {
 public:
  void networkStatusOnChanged(NetworkStatus) override { throw std::runtime_error("observer broke"); }
};

std::shared_ptr<FakeAdapter> attachFakeAdapter() {
  auto adapter = std::make_shared<FakeAdapter>();
  ReachablityManager::sharedManager()->setAdapter(adapter);
  return adapter;
}

TEST(ReachablityManager, WithoutAnAdapterThePhoneCountsAsOffline) {
  auto manager = ReachablityManager::sharedManager();
  ASSERT_EQ(manager->adapter(), nullptr);
  EXPECT_EQ(manager->getCurrentNetworkStatus(), kNetworkStatusNotReachable);
  EXPECT_FALSE(manager->isInternetEnable());
  EXPECT_FALSE(manager->isWifiEnable());
  EXPECT_FALSE(manager->isWwanEnable());
  auto observer = std::make_shared<RecordingObserver>();
  EXPECT_EQ(manager->startMonitoring(observer), kNetworkStatusNotReachable);
  manager->stopMonitoring(observer);
}

TEST(ReachablityManager, AnswersFollowTheAdapterStatus) {
  struct Row {
    const char* name;
    NetworkStatus status;
    bool wifi, wwan, internet;
  };
  const Row rows[] = {
      {"not reachable", kNetworkStatusNotReachable, false, false, false},
      {"mobile network", kNetworkStatusReachableViaWWAN, false, true, true},
      {"Wi-Fi", kNetworkStatusReachableViaWiFi, true, false, true},
      {"not yet determined", kNetworkStatusUnknown, false, false, false},
  };
  auto adapter = attachFakeAdapter();
  auto manager = ReachablityManager::sharedManager();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    adapter->status = row.status;
    EXPECT_EQ(manager->getCurrentNetworkStatus(), row.status);
    EXPECT_EQ(manager->isWifiEnable(), row.wifi);
    EXPECT_EQ(manager->isWwanEnable(), row.wwan);
    EXPECT_EQ(manager->isInternetEnable(), row.internet);
  }
}

TEST(ReachablityManager, SameObserverTwiceIsOneEntryAndStartsTheAdapterOnce) {
  auto adapter = attachFakeAdapter();
  adapter->status = kNetworkStatusReachableViaWWAN;
  auto manager = ReachablityManager::sharedManager();
  auto observer = std::make_shared<RecordingObserver>();

  EXPECT_EQ(manager->startMonitoring(observer), kNetworkStatusReachableViaWWAN);
  EXPECT_EQ(manager->startMonitoring(observer), kNetworkStatusReachableViaWWAN);
  EXPECT_EQ(adapter->starts, 1);
  adapter->report(kNetworkStatusReachableViaWiFi);
  EXPECT_THAT(observer->heard, ElementsAre(kNetworkStatusReachableViaWiFi));

  manager->stopMonitoring(observer);
  EXPECT_EQ(adapter->stops, 1);
  adapter->report(kNetworkStatusNotReachable);
  EXPECT_THAT(observer->heard, ElementsAre(kNetworkStatusReachableViaWiFi));
  manager->stopMonitoring(observer);
  EXPECT_EQ(adapter->stops, 1) << "an observer no longer present changes nothing";
}

TEST(ReachablityManager, AdapterRunsWhileAnyObserverIsLeft) {
  auto adapter = attachFakeAdapter();
  auto manager = ReachablityManager::sharedManager();
  auto first = std::make_shared<RecordingObserver>();
  auto second = std::make_shared<RecordingObserver>();
  manager->startMonitoring(first);
  manager->startMonitoring(second);
  EXPECT_EQ(adapter->starts, 1);
  adapter->report(kNetworkStatusReachableViaWWAN);
  manager->stopMonitoring(first);
  EXPECT_EQ(adapter->stops, 0);
  adapter->report(kNetworkStatusNotReachable);
  manager->stopMonitoring(second);
  EXPECT_EQ(adapter->stops, 1);
  EXPECT_THAT(first->heard, ElementsAre(kNetworkStatusReachableViaWWAN));
  EXPECT_THAT(second->heard, ElementsAre(kNetworkStatusReachableViaWWAN, kNetworkStatusNotReachable));
}

TEST(ReachablityManager, AThrowingObserverIsAnnouncedAndTheOthersStillHear) {
  auto adapter = attachFakeAdapter();
  auto manager = ReachablityManager::sharedManager();
  auto throwing = std::make_shared<ThrowingObserver>();
  auto listening = std::make_shared<RecordingObserver>();
  std::vector<std::string> announced;
  const auto token = NotificationCenter::defaultCenter()->addObserver(
      kNSExceptionDidOccurNotification, nullptr, [&announced](const Notification& n) {
        if (const auto* e = std::any_cast<Exception>(&n.object)) announced.push_back(e->reason());
      });
  manager->startMonitoring(throwing);
  manager->startMonitoring(listening);
  adapter->report(kNetworkStatusReachableViaWiFi);
  NotificationCenter::defaultCenter()->removeObserver(token);
  EXPECT_THAT(listening->heard, ElementsAre(kNetworkStatusReachableViaWiFi));
  EXPECT_THAT(announced, ElementsAre("observer broke"));
}

TEST(ReachablityManager, ObserversMayStopDuringANotification) {
  auto adapter = attachFakeAdapter();
  auto manager = ReachablityManager::sharedManager();
  auto first = std::make_shared<RecordingObserver>();
  auto second = std::make_shared<RecordingObserver>();
  std::weak_ptr<RecordingObserver> weakFirst = first, weakSecond = second;
  // The first to hear stops both; the change still reaches the second.
  first->onHeard = [manager, weakFirst, weakSecond] {
    manager->stopMonitoring(weakFirst.lock());
    manager->stopMonitoring(weakSecond.lock());
  };
  manager->startMonitoring(first);
  manager->startMonitoring(second);
  adapter->report(kNetworkStatusReachableViaWWAN);
  EXPECT_THAT(first->heard, ElementsAre(kNetworkStatusReachableViaWWAN));
  EXPECT_THAT(second->heard, ElementsAre(kNetworkStatusReachableViaWWAN));
  EXPECT_EQ(adapter->stops, 1);
}

TEST(ReachablityManager, AnObserverIsKeptUntilItStopsMonitoring) {
  auto adapter = attachFakeAdapter();
  auto manager = ReachablityManager::sharedManager();
  std::weak_ptr<RecordingObserver> watched;
  {
    auto observer = std::make_shared<RecordingObserver>();
    watched = observer;
    manager->startMonitoring(observer);
  }
  // Its registrant let go of it, yet it still hears every change.
  adapter->report(kNetworkStatusReachableViaWiFi);
  auto observer = watched.lock();
  ASSERT_NE(observer, nullptr);
  EXPECT_THAT(observer->heard, ElementsAre(kNetworkStatusReachableViaWiFi));
  manager->stopMonitoring(observer);
  EXPECT_EQ(adapter->stops, 1);
  observer.reset();
  EXPECT_TRUE(watched.expired());
}

TEST(ReachablityManager, MonitorChangesReachObserversThroughTheLibraryAdapter) {
  auto monitor = ReachabilityMonitor::create();
  monitor->setStatus(ReachabilityMonitor::Status::ReachableViaWWAN);
  auto manager = ReachablityManager::sharedManager();
  manager->setAdapter(AFReachablityAdapter::create(monitor));
  auto observer = std::make_shared<RecordingObserver>();

  EXPECT_EQ(manager->startMonitoring(observer), kNetworkStatusReachableViaWWAN);
  EXPECT_TRUE(monitor->isMonitoring());
  RunLoop::main().drain();  // the monitor reports the status it starts with
  monitor->setStatus(ReachabilityMonitor::Status::NotReachable);
  monitor->setStatus(ReachabilityMonitor::Status::ReachableViaWiFi);
  EXPECT_THAT(observer->heard, ElementsAre(kNetworkStatusReachableViaWWAN)) << "reports come on the main queue";
  RunLoop::main().drain();
  EXPECT_THAT(observer->heard,
              ElementsAre(kNetworkStatusReachableViaWWAN, kNetworkStatusNotReachable, kNetworkStatusReachableViaWiFi));
  EXPECT_TRUE(manager->isWifiEnable());

  manager->stopMonitoring(observer);
  EXPECT_FALSE(monitor->isMonitoring());
  monitor->setStatus(ReachabilityMonitor::Status::ReachableViaWWAN);
  RunLoop::main().drain();
  EXPECT_EQ(observer->heard.size(), 3u);
}

}  // namespace reachablity_manager_test
}  // namespace
}  // namespace kelvo
