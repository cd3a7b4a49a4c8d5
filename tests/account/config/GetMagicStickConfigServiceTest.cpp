// The stand-alone enhancement switch request end to end: what each reply
// gives the caller.
#include "account/config/GetMagicStickConfigService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "account/common/SiteOverLoopback.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {
namespace get_magic_stick_config_service_test {

using testing::Reply;

using GetMagicStickConfigServiceOverLoopback = testing::SiteOverLoopback;

TEST_F(GetMagicStickConfigServiceOverLoopback, OnlyACodeZeroReplyIsRead) {
  struct Row {
    const char* name;
    Reply reply;
    std::int64_t versionCode;
    bool isOn;
    std::int64_t code;
  };
  const std::vector<Row> rows = {
      {"switched off", Reply::json(envelope(0, {{"versionCode", 7}, {"isMagicStickOn", 0}})), 7, false, 0},
      {"switched on", Reply::json(envelope(0, {{"versionCode", 8}, {"isMagicStickOn", true}})), 8, true, 0},
      {"no values", Reply::json(envelope(0)), 0, false, 0},
      // Any other code leaves the switch on.
      {"code 1", Reply::json(envelope(1, {{"versionCode", 7}, {"isMagicStickOn", 0}})), 0, true, 1},
      {"dropped", Reply::closed(), 0, true, ServiceResultObject::kNoNetwork},
  };
  auto caller = std::make_shared<int>(0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("GET", "/mobile/i/config/magicStickConfig.json", row.reply);
    struct Outcome {
      std::int64_t versionCode;
      bool isOn;
      std::shared_ptr<ServiceResultObject> result;
    };
    std::optional<Outcome> outcome;
    GetMagicStickConfigService::getInstance()->startGetMagicStickConfig(
        caller, [&](std::int64_t versionCode, bool isOn, const std::shared_ptr<ServiceResultObject>& result) {
          outcome = Outcome{versionCode, isOn, result};
        });
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->versionCode, row.versionCode);
    EXPECT_EQ(outcome->isOn, row.isOn);
    ASSERT_NE(outcome->result, nullptr);
    EXPECT_EQ(outcome->result->code, row.code);
  }
}

}  // namespace get_magic_stick_config_service_test
}  // namespace
}  // namespace kelvo
