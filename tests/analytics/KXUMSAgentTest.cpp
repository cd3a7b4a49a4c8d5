// The agent: the launch upload of a fresh installation and of later starts,
// the location step, the user uploads that follow, and the operations that
// store records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalyticsOverLoopback.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {

using testing::AnalyticsOverLoopback;
using testing::Reply;
using Ids = std::vector<std::string>;

using Agent = AnalyticsOverLoopback;

std::vector<std::string> kinds(const std::vector<Value>& payloads) {
  std::vector<std::string> dt;
  for (const auto& payload : payloads) dt.push_back(payload["dt"].get<std::string>());
  return dt;
}

TEST_F(Agent, AFreshInstallationRunsTheFirstSeriesOnceThenDailyOnes) {
  server.route("POST", "/mobile.json", Reply::closed());
  auto agent = startAgent();
  EXPECT_TRUE(agent->isFirst());
  ASSERT_TRUE(waitForLaunchUpload(agent));
  EXPECT_EQ(kinds(payloads()), (Ids{"first"}));
  EXPECT_EQ(storedEventIds(), (Ids{"1001"}));

  // The first series failed; the next start still sends the daily one.
  server.clearRecords();
  server.route("POST", "/mobile.json", Reply::json(reply(0)));
  restart();
  agent = startAgent();
  ASSERT_TRUE(waitForLaunchUpload(agent));
  const auto sent = payloads();
  EXPECT_EQ(kinds(sent), (Ids{"daily", "data"}));
  ASSERT_EQ(sent[1]["ev"].size(), 1u) << "1001 is logged once, on the first start";
  EXPECT_EQ(sent[1]["ev"][0]["evid"], "1001");
  EXPECT_TRUE(storedEventIds().empty());
}

TEST_F(Agent, ActivationsSendADailyPayloadOnlyAfterTheLaunchUpload) {
  LocationSetting::shared().setSilence();
  auto agent = startAgent();
  NotificationCenter::defaultCenter()->post(UIApplicationDidBecomeActiveNotification);
  agent->logUserId("42");
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_TRUE(payloads().empty()) << "no location, no launch upload, no user upload";

  freshInstall();
  LocationSetting::shared().setOff();
  agent = startAgent();
  ASSERT_TRUE(waitForLaunchUpload(agent));
  server.clearRecords();
  NotificationCenter::defaultCenter()->post(UIApplicationDidBecomeActiveNotification);
  ASSERT_TRUE(server.waitForRequestCount(1, kWaitSeconds));
  agent->logUserId("");
  agent->logUserId("42");
  ASSERT_TRUE(server.waitForRequestCount(2, kWaitSeconds));
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(kinds(payloads()), (Ids{"daily", "daily"}));
}

TEST_F(Agent, AFixIsStoredForTheClientRecordsOfLaterStarts) {
  LocationSetting::shared().setFix({39.9, 116.4});
  auto agent = startAgent();
  ASSERT_TRUE(waitForLaunchUpload(agent));
  EXPECT_EQ(UserDefaults::standardUserDefaults()->stringForKey("la"), "39.900000");

  LocationSetting::shared().setOff();
  server.clearRecords();
  restart();
  agent = startAgent();
  ASSERT_TRUE(waitForLaunchUpload(agent));
  const auto sent = payloads();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0]["pr"][0]["i"]["lo"], "116.400000");
  EXPECT_EQ(sent[0]["pr"][0]["i"]["la"], "39.900000");
}

TEST_F(Agent, AFailedFixStillRunsTheLaunchUploadWithoutALocation) {
  LocationSetting::shared().setFailure();
  auto agent = startAgent();
  ASSERT_TRUE(waitForLaunchUpload(agent));
  EXPECT_EQ(kinds(payloads()).front(), "first");
  EXPECT_FALSE(UserDefaults::standardUserDefaults()->hasObjectForKey("lo"));
}

TEST_F(Agent, OnlyAResultOfMinusTwoLogsTheFailedRequest) {
  auto agent = KXUMSAgent::getInstance();
  for (std::int64_t code : {0, -1, -1024, -2}) agent->logRequestIfFail("6001", code);
  const Value events = stored("ev");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["evla"], "6001");
}

TEST_F(Agent, ScreensOutsideThePageTableAreNotTimed) {
  auto agent = startAgent();
  ASSERT_TRUE(waitForLaunchUpload(agent));
  agent->logPageStart("NoSuchViewController");
  agent->logPageEnd("NoSuchViewController");
  agent->logPageStart("QuestionViewController");
  RunLoop::main().advance(4);
  agent->logPageEnd("QuestionViewController");
  EXPECT_EQ(storedEventIds(), (Ids{"提问"}));
  EXPECT_EQ(stored("ev")[0]["evd"], 4000);
  EXPECT_EQ(stored("pr").back()["ps"].size(), 1u);
}

TEST_F(Agent, TheAppEndRecordsTheRunsEndEvenWithNoScreens) {
  auto agent = startAgent();
  ASSERT_TRUE(waitForLaunchUpload(agent));
  RunLoop::main().advance(7);
  agent->logPageArray({});
  const Value last = stored("pr").back();
  EXPECT_EQ(last["s"], agent->startDate());
  EXPECT_EQ(last["e"], agent->startDate() + 7000);
  EXPECT_EQ(last["du"], 7000);
}

TEST_F(Agent, SharesAndPapersWaitInTheirStores) {
  auto agent = KXUMSAgent::getInstance();
  agent->logShare("1_2_3", "k");
  agent->logPaperId(9000000001);
  EXPECT_EQ(stored("share"), Value::parse(R"([{"shareId": "1_2_3", "shareKey": "k"}])"));
  EXPECT_EQ(stored("dp"), Value::parse(R"([{"key": "dp", "id": 9000000001}])"));
}

}  // namespace
}  // namespace kelvo
