// Shared by the analytics tests: the statistics host pointed at a loopback
// fixture server whose "/mobile.json" answers with code 0, a manual clock,
// location services off, and each test starting as a fresh installation (no
// analytics records, no "uid", a new agent). `restart` stands for the next
// process start on the same sandbox.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "analytics/aop/AopTarget.h"
#include "analytics/store/UMSDataService.h"
#include "analytics/upload/PostStatisticsService.h"
#include "foundation/http/AFHttpRequestClient.h"
#include "platform/device/CLLocationManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ServerConfig.h"
#include "support/FixtureServer.h"
#include "support/SettleNetwork.h"

namespace kelvo::testing {

class AnalyticsOverLoopback : public ::testing::Test {
 public:
  static constexpr double kWaitSeconds = 10;
  static constexpr double kStartDate = 1.7e9;

 protected:
  void SetUp() override {
    clock = installManualClock(kStartDate);
    ASSERT_TRUE(server.start().ok());
    server.route("POST", "/mobile.json", Reply::json(reply(0)));
    ServerConfig::shared()->setStatsURL(server.baseUrl());
    LocationSetting::shared().setOff();
    CLLocationManager::resetAuthorizationForTesting();
    freshInstall();
  }

  void TearDown() override {
    settleNetwork();
    RunLoop::main().drain();
    UMSDataService::flushForTesting();
    KXUMSAgent::resetInstanceForTesting();
    AopTarget::removeAllTargetsForTesting();
    LocationSetting::shared().setOff();
    ServerConfig::shared()->setStatsURL(std::nullopt);
    server.stop();
    RunLoop::main().drain();
  }

  // No analytics records, no "uid", no last location: a fresh installation.
  static void freshInstall() {
    UMSDataService::flushForTesting();
    auto defaults = UserDefaults::standardUserDefaults();
    for (const char* key : {"ev", "ex", "sc", "share", "dp", "pr", "uid", "lo", "la"}) {
      defaults->removeObjectForKey(key);
    }
    KXUMSAgent::resetInstanceForTesting();
  }

  // The next process start: the stores keep what they hold.
  static void restart() {
    settleNetwork();
    UMSDataService::flushForTesting();
    KXUMSAgent::resetInstanceForTesting();
  }

  static std::shared_ptr<KXUMSAgent> startAgent() {
    auto agent = KXUMSAgent::getInstance();
    agent->startWithHttpRequestClient(AFHttpRequestClient::defaultClient(), "1001");
    return agent;
  }

  // Runs the main loop until the agent's launch upload has finished.
  static bool waitForLaunchUpload(const std::shared_ptr<KXUMSAgent>& agent) {
    return RunLoop::main().runUntil([&] { return agent->canPostDaily(); }, kWaitSeconds);
  }

  static Value reply(long long code) { return Value{{"result", {{"resultCode", code}}}}; }

  // The "data" field of every statistics request, parsed, in arrival order.
  std::vector<Value> payloads() const {
    std::vector<Value> sent;
    for (const auto& request : server.requestsTo("/mobile.json")) {
      auto field = request.formField("data");
      EXPECT_TRUE(field.has_value());
      auto parsed = JsonText::parse(field.value_or(""));
      EXPECT_TRUE(parsed.ok()) << field.value_or("");
      sent.push_back(parsed ? *parsed : Value());
    }
    return sent;
  }

  static std::vector<std::string> keysOf(const Value& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  // The array a store holds now, its pending records included.
  static Value stored(const std::string& key) {
    UMSDataService::flushForTesting();
    return UserDefaults::standardUserDefaults()->arrayForKey(key);
  }

  static std::vector<std::string> storedEventIds() {
    std::vector<std::string> ids;
    for (const auto& record : stored("ev")) ids.push_back(record.value("evid", std::string()));
    return ids;
  }

  std::shared_ptr<ManualClock> clock;
  FixtureServer server;
};

}  // namespace kelvo::testing
