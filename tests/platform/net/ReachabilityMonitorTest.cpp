#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/net/ReachabilityMonitor.h"

namespace kelvo {
namespace {

using Status = ReachabilityMonitor::Status;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Watched {
  std::shared_ptr<ReachabilityMonitor> monitor = ReachabilityMonitor::create();
  std::shared_ptr<std::vector<Status>> reports = std::make_shared<std::vector<Status>>();

  Watched() {
    monitor->setStatusChangeHandler([reports = reports](Status s) { reports->push_back(s); });
  }
};

TEST(ReachabilityMonitor, ReportsTheStartingStatusAndEachChangeOnTheMainQueue) {
  Watched w;
  w.monitor->setStatus(Status::NotReachable);
  w.monitor->startMonitoring();
  EXPECT_THAT(*w.reports, IsEmpty()) << "reported inside the call";
  RunLoop::main().drain();
  EXPECT_THAT(*w.reports, ElementsAre(Status::NotReachable));

  w.monitor->setStatus(Status::ReachableViaWWAN);
  w.monitor->setStatus(Status::ReachableViaWWAN);  // no change, no report
  w.monitor->setStatus(Status::ReachableViaWiFi);
  EXPECT_THAT(*w.reports, ElementsAre(Status::NotReachable));
  RunLoop::main().drain();
  EXPECT_THAT(*w.reports, ElementsAre(Status::NotReachable, Status::ReachableViaWWAN, Status::ReachableViaWiFi));
}

TEST(ReachabilityMonitor, AnUnknownStatusSettlesOnWiFiWhenMonitoringStarts) {
  Watched w;
  EXPECT_EQ(w.monitor->status(), Status::Unknown);
  EXPECT_FALSE(w.monitor->isReachable());
  w.monitor->startMonitoring();
  RunLoop::main().drain();
  EXPECT_THAT(*w.reports, ElementsAre(Status::ReachableViaWiFi));
  EXPECT_TRUE(w.monitor->isReachableViaWiFi());
}

TEST(ReachabilityMonitor, ChangesWhileStoppedAndReportsQueuedBeforeStoppingAreNotReported) {
  Watched w;
  w.monitor->setStatus(Status::ReachableViaWiFi);  // not monitoring yet
  w.monitor->startMonitoring();
  RunLoop::main().drain();
  w.monitor->setStatus(Status::ReachableViaWWAN);
  w.monitor->stopMonitoring();  // the WWAN report is already queued
  w.monitor->setStatus(Status::NotReachable);
  RunLoop::main().drain();
  EXPECT_THAT(*w.reports, ElementsAre(Status::ReachableViaWiFi));
  EXPECT_EQ(w.monitor->status(), Status::NotReachable);

  // A queued report of an earlier session does not leak into a new one.
  w.monitor->setStatus(Status::ReachableViaWWAN);
  w.monitor->startMonitoring();
  RunLoop::main().drain();
  EXPECT_THAT(*w.reports, ElementsAre(Status::ReachableViaWiFi, Status::ReachableViaWWAN));
}

TEST(ReachabilityMonitor, ReachableMeansMobileOrWiFi) {
  struct Row {
    Status status;
    bool reachable;
    bool wwan;
    bool wifi;
  } rows[] = {
      {Status::Unknown, false, false, false},
      {Status::NotReachable, false, false, false},
      {Status::ReachableViaWWAN, true, true, false},
      {Status::ReachableViaWiFi, true, false, true},
  };
  auto monitor = ReachabilityMonitor::create();
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.status));
    monitor->setStatus(row.status);
    EXPECT_EQ(monitor->isReachable(), row.reachable);
    EXPECT_EQ(monitor->isReachableViaWWAN(), row.wwan);
    EXPECT_EQ(monitor->isReachableViaWiFi(), row.wifi);
  }
}

TEST(ReachabilityMonitor, TheSharedMonitorIsOneInstance) {
  EXPECT_EQ(ReachabilityMonitor::sharedMonitor(), ReachabilityMonitor::sharedMonitor());
  EXPECT_NE(ReachabilityMonitor::sharedMonitor(), ReachabilityMonitor::create());
}

}  // namespace
}  // namespace kelvo
