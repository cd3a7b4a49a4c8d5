// The telecom binding switch end to end against the loopback server.
#include "account/common/CommonInfoGettingService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "account/common/SiteOverLoopback.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {
namespace common_info_getting_service_test {

using testing::Reply;

class CommonInfoGettingServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  std::shared_ptr<CommonInfoGettingService> service = CommonInfoGettingService::getInstance();
  std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(CommonInfoGettingServiceOverLoopback, SupportedOnlyWhenCodeZeroCarriesATrueFlag) {
  struct Row {
    const char* name;
    Value body;
    bool supported;
    std::int64_t code;
  };
  const Row rows[] = {
      {"supported", envelope(0, {{"isSupportTelecom", 1}}), true, 0},
      {"not supported", envelope(0, {{"isSupportTelecom", 0}}), false, 0},
      {"flag missing", envelope(0), false, 0},
      {"flag as text", envelope(0, {{"isSupportTelecom", "1"}}), false, 0},
      {"code one", envelope(1, {{"isSupportTelecom", 1}}), false, 1},
      {"failure", envelope(-4, {{"isSupportTelecom", 1}}), false, -4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    server.route("GET", "/mobile/config/iOS/bindPhoneConfig.json", Reply::json(row.body));
    std::shared_ptr<ServiceResultObject> result;
    bool supported = !row.supported;
    service->startGettingTelecomPhoneSupportedIdentifier(owner,
                                                         [&](const std::shared_ptr<ServiceResultObject>& r, bool s) {
                                                           result = r;
                                                           supported = s;
                                                         });
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    EXPECT_EQ(supported, row.supported);
    EXPECT_EQ(result->code, row.code);
    const auto sent = server.requestsTo("/mobile/config/iOS/bindPhoneConfig.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_TRUE(sent[0].queryParams.empty());
  }
}

}  // namespace common_info_getting_service_test
}  // namespace
}  // namespace kelvo
