// Feedback end to end against the loopback server: the form it posts with
// and without the optional account and phone, and the outcome it reports.
#include "account/common/FeedbackService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/common/SiteOverLoopback.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/uikit/UIDevice.h"

namespace kelvo {
namespace {
namespace feedback_service_test {

using testing::Reply;

class FeedbackServiceOverLoopback : public testing::SiteOverLoopback {
 protected:
  FeedbackServiceOverLoopback() {
    UIDevice::currentDevice()->setSystemName("iPhone OS");
    UIDevice::currentDevice()->setSystemVersion("7.1");
  }

  std::shared_ptr<FeedbackService> service = FeedbackService::getInstance();
  std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(FeedbackServiceOverLoopback, PostsTheMessageWithDeviceFactsAndOnlyTheGivenContacts) {
  struct Row {
    const char* name;
    std::optional<std::string> account;
    std::optional<std::string> tel;
    std::size_t fields;
  };
  const Row rows[] = {
      {"neither", std::nullopt, std::nullopt, 4},
      {"account", "10086", std::nullopt, 5},
      {"both", "10086", "13800000000", 6},
  };
  server.route("POST", "/mobile/feedback.json", Reply::json(envelope(0)));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    std::shared_ptr<ServiceResultObject> result;
    service->startFeedback("页面打不开 & more", row.account, row.tel, owner,
                           [&](const std::shared_ptr<ServiceResultObject>& r) { result = r; });
    ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
    EXPECT_EQ(result->code, 0);
    const auto sent = server.requestsTo("/mobile/feedback.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].formFields.size(), row.fields);
    EXPECT_EQ(sent[0].formField("msg"), "页面打不开 & more");
    EXPECT_EQ(sent[0].formField("deviceName"), "iPhone OS");
    EXPECT_EQ(sent[0].formField("osVersion"), "7.1");
    EXPECT_EQ(sent[0].formField("versionName"), Bundle::mainBundle()->shortVersionString());
    EXPECT_EQ(sent[0].formField("account"), row.account);
    EXPECT_EQ(sent[0].formField("tel"), row.tel);
  }
}

TEST_F(FeedbackServiceOverLoopback, ReportsTheServersRefusal) {
  server.route("POST", "/mobile/feedback.json", Reply::json(envelope(-31)));
  std::shared_ptr<ServiceResultObject> result;
  service->startFeedback("x", std::nullopt, std::nullopt, owner,
                         [&](const std::shared_ptr<ServiceResultObject>& r) { result = r; });
  ASSERT_TRUE(waitFor([&] { return result != nullptr; }));
  EXPECT_EQ(result->code, -31);
}

}  // namespace feedback_service_test
}  // namespace
}  // namespace kelvo
