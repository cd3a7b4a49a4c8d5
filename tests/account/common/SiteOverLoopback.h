// Shared by the tests of the site's services: the site host pointed at a
// loopback fixture server for the test's life, the reply envelope builders,
// and a wait for asynchronous outcomes that pumps the main run loop.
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
 public:
  // The server's reply envelope: "result.resultCode" and "result.value".
  static Value envelope(long long code, Value value = Value::object()) {
    Value made = envelopeWithoutValue(code);
    made["result"]["value"] = std::move(value);
    return made;
  }
  // The envelope with no "result.value" at all.
  static Value envelopeWithoutValue(long long code) {
    return {{"result", {{"resultCode", {{"code", code}, {"detail", "d"}}}}}};
  }

 protected:
  static constexpr double kWaitSeconds = 10;

  SiteOverLoopback() {
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
  }
  ~SiteOverLoopback() override { ServerConfig::shared()->setSiteURL(std::nullopt); }

  static bool waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, kWaitSeconds); }

  FixtureServer server;
};

}  // namespace kelvo::testing
