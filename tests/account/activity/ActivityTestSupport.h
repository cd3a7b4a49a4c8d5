// Shared by the activity tests: the reply envelope of the site's services and
// a fixture that points the site at the loopback fixture server and waits on
// the main run loop for replies.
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

// {"result": {"resultCode": {"code": code, "detail": "..."}, "value": value}};
// no "value" at all when `value` is nullopt.
inline Value envelope(const std::optional<Value>& value, int code = 0) {
  Value result = {{"resultCode", {{"code", code}, {"detail", "detail"}}}};
  if (value) result["value"] = *value;
  return {{"result", result}};
}

class SiteOverLoopback : public ::testing::Test {
 protected:
  static constexpr double kWaitSeconds = 10;

  SiteOverLoopback() {
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
  }
  ~SiteOverLoopback() override { ServerConfig::shared()->setSiteURL(std::nullopt); }

  bool waitFor(const std::function<bool()>& condition) { return RunLoop::main().runUntil(condition, kWaitSeconds); }

  FixtureServer server;
};

}  // namespace kelvo::testing
