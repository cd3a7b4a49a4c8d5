// The account library answers the log window's question "is the window on for
// this device?" from the server's client properties.
#include <gtest/gtest.h>

#include <string>

#include "account/AccountRegistration.h"
#include "account/common/ClientPropsService.h"
#include "account/common/SiteOverLoopback.h"
#include "foundation/log/LogUtil.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {
namespace log_window_props_test {

class LogWindowPropsOverLoopback : public testing::SiteOverLoopback {
 protected:
  LogWindowPropsOverLoopback() { registerAccount(); }
  // The log the test opened closes with it.
  ~LogWindowPropsOverLoopback() override { LogUtil::getInstance()->close(); }

  // Asks once and waits until the server has answered and the answer has
  // been handled.
  bool tryOpenWith(const Value& reply) {
    server.clearRecords();
    server.route("GET", "/mobile/getProps.json", testing::Reply::json(reply));
    LogUtil::getInstance()->tryOpen();
    if (!server.waitForRequestCount(1, kWaitSeconds)) return false;
    if (!waitFor([] { return ClientPropsService::getInstance()->observables().empty(); })) return false;
    RunLoop::main().drain();
    return LogUtil::getInstance()->isLogViewOpen();
  }
};

TEST_F(LogWindowPropsOverLoopback, OpensOnlyWhenThisDevicesPropertyIsOne) {
  const std::string key = LogUtil::getClientPropLogKey();
  struct Row {
    const char* name;
    Value reply;
    bool opens;
  } rows[] = {
      {"another device's key", envelope(0, {{"map", {{"someone-else_log", "1"}}}}), false},
      {"this device, off", envelope(0, {{"map", {{key, "0"}}}}), false},
      {"a failed request", envelope(-3, {{"map", {{key, "1"}}}}), false},
      {"this device, on", envelope(0, {{"map", {{key, "1"}}}}), true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(tryOpenWith(row.reply), row.opens);
  }
  const auto sent = server.requestsTo("/mobile/getProps.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].queryParam("keys"), key);
}

}  // namespace log_window_props_test
}  // namespace
}  // namespace kelvo
