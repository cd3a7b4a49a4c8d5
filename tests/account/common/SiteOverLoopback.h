// Shared by the common services' tests: the site host pointed at a loopback
// fixture server for the test's life, a reply envelope builder, and a wait
// for asynchronous outcomes that pumps the main run loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "support/FixtureServer.h"

namespace kelvo::testing {

class SiteOverLoopback : public ::testing::Test {
 protected:
  static constexpr double kWaitSeconds = 10;

  SiteOverLoopback() {
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
  }
  ~SiteOverLoopback() override { ServerConfig::shared()->setSiteURL(std::nullopt); }

  // The server's reply envelope: "result.resultCode" and "result.value".
  static Value envelope(long long code, Value value = Value::object()) {
    return {{"result", {{"resultCode", {{"code", code}, {"detail", "d"}}}, {"value", std::move(value)}}}};
  }

  static bool waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, kWaitSeconds); }

  FixtureServer server;
};

}  // namespace kelvo::testing
