// The service base end to end: what every request of a service sends,
// through AFHttpRequestClient and libcurl to the loopback fixture server.
#include "foundation/service/KXHttpRequestService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/AppDataProvider.h"
#include "foundation/http/AFHttpRequestClient.h"
#include "foundation/http/HttpRequestTask.h"
#include "platform/device/DeviceFacts.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Exception.h"
#include "service/ServiceTestSupport.h"

namespace kelvo {
namespace {

using testing::Reply;
using KXHttpRequestServiceOverLoopback = testing::ServiceOverLoopback;

std::vector<std::string> splitOnUnderscore(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == '_') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

TEST_F(KXHttpRequestServiceOverLoopback, RequestsCarryTheIdentityAndTheScreenNamesInPlaceOfTheCallersHeaders) {
  // A vendor identifier with "_" in it: the identity must still split into
  // nine fields.
  DeviceFacts::sharedFacts()->setIdentifierForVendor("AB_CD");
  AppDataProvider::getInstance()->initAppDataWithPath(Bundle::mainBundle()->pathForResource("UmsAppConfig", "plist"));
  auto identified = std::make_shared<testing::TestKXService>();
  identified->setCacheManager(cache);
  server.route("GET", "/mobile/list.json", Reply::json({{"result", {{"resultCode", {{"code", 0}}}}}}));

  hooks.source = "HomePageViewController";
  hooks.current = "QuestionListViewController";
  auto task = caller.task(0, testing::TestKXService::getRequestUrl("mobile/list.json"));
  task->headers = HttpHeaders{{"X-Caller", "1"}};
  const std::size_t before = caller.calls.size();
  identified->startHttpTask(task);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return caller.calls.size() > before; }, kWaitSeconds));

  auto sent = server.lastRequest();
  ASSERT_TRUE(sent.has_value());
  const std::string identity = "IOS_8.0_420_4.2.0_AppStore_Apple_iPhone6,2_AB-CD_kelvo-ios";
  EXPECT_EQ(sent->header("User-Agent"), identity);
  EXPECT_EQ(sent->header("KX-UA"), identity);
  EXPECT_EQ(splitOnUnderscore(*sent->header("KX-UA")).size(), 9u);
  EXPECT_EQ(sent->header("Source"), "HomePageViewController");
  EXPECT_EQ(sent->header("Current"), "QuestionListViewController");
  EXPECT_FALSE(sent->header("X-Caller").has_value());

  // The names are read anew for every request.
  hooks.source = "QuestionListViewController";
  hooks.current = "QuestionDetailViewController";
  run(caller.task(0, testing::TestKXService::getRequestUrl("mobile/list.json")));
  sent = server.lastRequest();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->header("Source"), "QuestionListViewController");
  EXPECT_EQ(sent->header("Current"), "QuestionDetailViewController");
}

TEST_F(KXHttpRequestServiceOverLoopback, BeforeAnyScreenTheNameHeadersAreEmptyTexts) {
  server.route("GET", "/mobile/list.json", Reply::json({{"result", {{"resultCode", {{"code", 0}}}}}}));
  auto task = caller.task(0, testing::TestKXService::getRequestUrl("mobile/list.json"));
  ASSERT_NE(run(task), nullptr);
  // The fixture server's HTTP library drops headers with empty values, so the
  // task shows what went out; the user agent shows that it did.
  ASSERT_TRUE(task->headers.has_value());
  const std::string agent = service->defaultHeaders()->at("User-Agent");
  EXPECT_EQ(*task->headers, (HttpHeaders{{"Current", ""}, {"KX-UA", agent}, {"Source", ""}, {"User-Agent", agent}}));
  auto sent = server.lastRequest();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->header("User-Agent"), service->defaultHeaders()->at("User-Agent"));
}

TEST_F(KXHttpRequestServiceOverLoopback, UrlsAreBuiltOnTheSiteAndTheUploadHost) {
  server.routePrefix(testing::FixtureServer::kAnyMethod, "/", Reply::json({{"result", {}}}));
  run(caller.task(1, testing::TestKXService::getRequestUrl("mobile/login.json")));
  run(caller.task(1, testing::TestKXService::getUploadRequestUrl("pic_upload.json")));
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/mobile/login.json");
  EXPECT_EQ(requests[1].path, "/upload/pic_upload.json");
}

TEST_F(KXHttpRequestServiceOverLoopback, AMissingTaskIsAProgrammingError) {
  try {
    service->startHttpTask(nullptr);
    FAIL() << "expected an exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.reason(), "the http task is nil");
  }
  EXPECT_TRUE(service->observables().empty());
}

TEST(KXHttpRequestService, TheFirstServiceSetsTheSharedClientsTimeOutTo15Seconds) {
  auto client = AFHttpRequestClient::defaultClient();
  EXPECT_EQ(client->timeoutInterval(), 10);
  auto service = std::make_shared<KXHttpRequestService>();
  EXPECT_EQ(client->timeoutInterval(), 15);
  EXPECT_EQ(service->httpClient(), client);
}

}  // namespace
}  // namespace kelvo
