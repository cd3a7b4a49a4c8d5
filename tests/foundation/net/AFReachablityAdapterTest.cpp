#include "foundation/net/AFReachablityAdapter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/net/ReachabilityMonitor.h"

namespace kelvo {
namespace {

using MonitorStatus = ReachabilityMonitor::Status;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(AFReachablityAdapter, CurrentStatusFromTheMonitor) {
  struct Row {
    const char* name;
    MonitorStatus monitor;
    NetworkStatus expected;
  };
  const Row rows[] = {
      {"Wi-Fi", MonitorStatus::ReachableViaWiFi, kNetworkStatusReachableViaWiFi},
      {"mobile network", MonitorStatus::ReachableViaWWAN, kNetworkStatusReachableViaWWAN},
      {"not reachable", MonitorStatus::NotReachable, kNetworkStatusNotReachable},
      {"not yet determined", MonitorStatus::Unknown, kNetworkStatusNotReachable},
  };
  auto monitor = ReachabilityMonitor::create();
  auto adapter = AFReachablityAdapter::create(monitor);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    monitor->setStatus(row.monitor);
    EXPECT_EQ(adapter->getCurrentNetworkStatus(), row.expected);
  }
}

TEST(AFReachablityAdapter, PassesOnlyTheFourKnownStatusNumbers) {
  struct Row {
    std::int64_t reported;
    bool passed;
    NetworkStatus expected;
  };
  const Row rows[] = {
      {0, true, kNetworkStatusNotReachable},
      {1, true, kNetworkStatusReachableViaWWAN},
      {2, true, kNetworkStatusReachableViaWiFi},
      {-1, true, kNetworkStatusUnknown},
      {3, false, 0},
      {-2, false, 0},
      {4294967295, false, 0},
  };
  auto adapter = AFReachablityAdapter::create(ReachabilityMonitor::create());
  std::vector<NetworkStatus> heard;
  adapter->startMonitoring([&heard](NetworkStatus status) { heard.push_back(status); });
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reported);
    heard.clear();
    adapter->reachabilityChanged(row.reported);
    if (row.passed) {
      EXPECT_THAT(heard, ElementsAre(row.expected));
    } else {
      EXPECT_THAT(heard, IsEmpty());
    }
  }
  adapter->stopMonitoring();
}

TEST(AFReachablityAdapter, StartsAndStopsTheMonitorAndItsReports) {
  auto monitor = ReachabilityMonitor::create();
  monitor->setStatus(MonitorStatus::NotReachable);
  auto adapter = AFReachablityAdapter::create(monitor);
  std::vector<NetworkStatus> heard;
  adapter->startMonitoring([&heard](NetworkStatus status) { heard.push_back(status); });
  EXPECT_TRUE(monitor->isMonitoring());
  monitor->setStatus(MonitorStatus::ReachableViaWWAN);
  RunLoop::main().drain();
  EXPECT_THAT(heard, ElementsAre(kNetworkStatusNotReachable, kNetworkStatusReachableViaWWAN));

  adapter->stopMonitoring();
  EXPECT_FALSE(monitor->isMonitoring());
  monitor->setStatus(MonitorStatus::ReachableViaWiFi);
  RunLoop::main().drain();
  EXPECT_EQ(heard.size(), 2u);
}

TEST(AFReachablityAdapter, ADestroyedAdapterHearsNothingMore) {
  auto monitor = ReachabilityMonitor::create();
  auto heard = std::make_shared<std::vector<NetworkStatus>>();
  {
    auto adapter = AFReachablityAdapter::create(monitor);
    adapter->startMonitoring([heard](NetworkStatus status) { heard->push_back(status); });
  }
  monitor->setStatus(MonitorStatus::ReachableViaWWAN);
  RunLoop::main().drain();
  EXPECT_THAT(*heard, IsEmpty());
}

}  // namespace
}  // namespace kelvo
