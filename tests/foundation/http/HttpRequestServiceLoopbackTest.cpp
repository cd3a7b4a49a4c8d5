// The request service end to end: through AFHttpRequestClient and libcurl to
// the loopback fixture server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/http/AFHttpRequestClient.h"
#include "foundation/http/HttpPostData.h"
#include "foundation/http/HttpRequestService.h"
#include "http/FakeResponseCache.h"
#include "http/RequestTestSupport.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/net/URLError.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {
namespace http_request_service_loopback_test {

using testing::ExceptionListener;
using testing::FakeResponseCache;
using testing::FixtureServer;
using testing::RecordingCaller;
using testing::Reply;

constexpr double kWaitSeconds = 10;

class TestService : public HttpRequestService {
 public:
  using HttpRequestService::startUploadData;
};

class HttpRequestServiceOverLoopback : public ::testing::Test {
 protected:
  HttpRequestServiceOverLoopback() {
    EXPECT_TRUE(server.start().ok());
    service->setHttpClient(client);
    service->setCacheManager(cache);
  }

  bool waitFor(const std::function<bool()>& condition) { return RunLoop::main().runUntil(condition, kWaitSeconds); }

  FixtureServer server;
  std::shared_ptr<AFHttpRequestClient> client = std::make_shared<AFHttpRequestClient>();
  std::shared_ptr<FakeResponseCache> cache = std::make_shared<FakeResponseCache>();
  std::shared_ptr<TestService> service = std::make_shared<TestService>();
};

TEST_F(HttpRequestServiceOverLoopback, EqualGetsWithJoinBitMakeOneTransfer) {
  server.route("GET", "/mobile/list.json", Reply::json({{"n", 1}}));
  RecordingCaller first;
  RecordingCaller second;
  service->startHttpTask(first.task(8, server.url("/mobile/list.json"), {{"page", 2}}));
  service->startHttpTask(second.task(8, server.url("/mobile/list.json"), {{"page", 2}}));
  ASSERT_TRUE(waitFor([&] { return !first.calls.empty() && !second.calls.empty(); }));
  EXPECT_EQ(server.requestsTo("/mobile/list.json").size(), 1u);
  EXPECT_EQ(first.calls[0].observable, second.calls[0].observable);
  EXPECT_EQ(first.calls[0].body, R"({"n":1})");
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(second.calls.size(), 1u);
}

TEST_F(HttpRequestServiceOverLoopback, RestartBitCancelsTheFirstTransferAndBothGetTheSecondResultOnce) {
  Reply stale = Reply::json({{"reply", "first"}});
  stale.delaySeconds = 30;  // cut short when the server stops
  server.route("GET", "/mobile/poll.json", std::vector<Reply>{stale, Reply::json({{"reply", "second"}})});
  RecordingCaller first;
  RecordingCaller second;
  service->startHttpTask(first.task(16, server.url("/mobile/poll.json")));
  ASSERT_TRUE(server.waitForRequestCount(1, kWaitSeconds));
  service->startHttpTask(second.task(16, server.url("/mobile/poll.json")));
  ASSERT_TRUE(waitFor([&] { return !first.calls.empty() && !second.calls.empty(); }));
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(second.calls.size(), 1u);
  EXPECT_EQ(first.calls[0].body, R"({"reply":"second"})");
  EXPECT_EQ(second.calls[0].body, R"({"reply":"second"})");
  EXPECT_TRUE(client->manager()->operations().empty());
}

TEST_F(HttpRequestServiceOverLoopback, QueryValuesArriveIntactWhateverTheyHold) {
  server.route("GET", "/mobile/search.json", Reply::json({{"ok", 1}}));
  RecordingCaller caller;
  const Value values = {{"q", "x+y=1 & z#2"}, {"subject", "数学"}, {"ids", {3, 4}}};
  service->startHttpTask(caller.task(0, server.url("/mobile/search.json"), values));
  ASSERT_TRUE(waitFor([&] { return !caller.calls.empty(); }));
  auto request = server.lastRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->queryParams, (testing::RecordedRequest::Pairs{{"ids", "3"}, {"ids", "4"}, {"q", "x+y=1 & z#2"},
                                                          {"subject", "数学"}}));
}

TEST_F(HttpRequestServiceOverLoopback, CacheFirstWithAStoredReplyStartsNoTransferAndIsNotStoredAgain) {
  const std::string url = server.url("/mobile/config.json");
  cache->store(url + "?v=1", R"({"stored":true})");
  RecordingCaller caller;
  service->startHttpTask(caller.task(2, url, {{"v", 1}}));
  cache->answerNextRead();
  ASSERT_EQ(caller.calls.size(), 1u);
  EXPECT_EQ(caller.calls[0].state, HttpRequestSource::kCached);
  EXPECT_EQ(caller.calls[0].body, R"({"stored":true})");
  EXPECT_TRUE(client->manager()->operations().empty());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(cache->saves.empty());
}

TEST_F(HttpRequestServiceOverLoopback, NetworkFirstFallsBackToTheStoredReplyAndKeepsTheTransportError) {
  const std::string url = server.url("/mobile/config.json");
  server.route("GET", "/mobile/config.json", Reply::closed());
  cache->store(url, R"({"stored":true})");
  RecordingCaller caller;
  service->startHttpTask(caller.task(4, url));
  ASSERT_TRUE(waitFor([&] { return !cache->pendingReads.empty(); }));
  cache->answerNextRead();
  ASSERT_EQ(caller.calls.size(), 1u);
  EXPECT_EQ(caller.calls[0].state, HttpRequestSource::kCached);
  EXPECT_EQ(caller.calls[0].body, R"({"stored":true})");
  ASSERT_TRUE(caller.calls[0].error.has_value());
  EXPECT_EQ(caller.calls[0].error->domain, URLError::kDomain);
}

TEST_F(HttpRequestServiceOverLoopback, StoppingOneOfTwoJoinedCallersKeepsTheTransfer) {
  server.route("GET", "/mobile/list.json", Reply::json({{"n", 1}}));
  RecordingCaller leaving;
  RecordingCaller staying;
  service->startHttpTask(leaving.task(8, server.url("/mobile/list.json")));
  service->startHttpTask(staying.task(8, server.url("/mobile/list.json")));
  service->stopHttpRequest(server.url("/mobile/list.json"), leaving.object.get());
  ASSERT_TRUE(waitFor([&] { return !staying.calls.empty(); }));
  EXPECT_TRUE(leaving.calls.empty());
  EXPECT_EQ(staying.calls[0].state, HttpRequestSource::kDone);
}

TEST_F(HttpRequestServiceOverLoopback, StoppingTheLastCallerCancelsTheTransferAndNoHandlerRuns) {
  server.route("GET", "/mobile/list.json", Reply::json({{"n", 1}}));
  server.route("GET", "/mobile/other.json", Reply::json({{"n", 2}}));
  RecordingCaller leaving;
  RecordingCaller later;
  service->startHttpTask(leaving.task(8, server.url("/mobile/list.json")));
  service->stopHttpRequest(std::nullopt, leaving.object.get());
  EXPECT_TRUE(client->manager()->operations().empty());
  // A request started after the cancelled one and answered at once: by its
  // end the cancelled one would have been answered too.
  service->startHttpTask(later.task(0, server.url("/mobile/other.json")));
  ASSERT_TRUE(waitFor([&] { return !later.calls.empty(); }));
  EXPECT_TRUE(leaving.calls.empty());
  EXPECT_TRUE(service->observables().empty());
}

TEST_F(HttpRequestServiceOverLoopback, HandlerThatThrowsDoesNotStopTheOthers) {
  server.route("GET", "/mobile/list.json", Reply::json({{"n", 1}}));
  ExceptionListener listener;
  RecordingCaller thrower;
  RecordingCaller other;
  auto failing = thrower.task(8, server.url("/mobile/list.json"));
  failing->handler = [](const std::shared_ptr<HttpRequestObservable>&) { throw std::out_of_range("no such key"); };
  service->startHttpTask(failing);
  service->startHttpTask(other.task(8, server.url("/mobile/list.json")));
  ASSERT_TRUE(waitFor([&] { return !other.calls.empty(); }));
  ASSERT_EQ(listener.exceptions.size(), 1u);
  EXPECT_EQ(listener.exceptions[0].reason(), "no such key");
}

TEST_F(HttpRequestServiceOverLoopback, MultipartUploadArrivesWithItsFieldsAndPartByteForByte) {
  server.route("POST", "/upload/pic_upload.json", Reply::json({{"resultCode", 0}}));
  Bytes photo(3000);
  for (std::size_t i = 0; i < photo.size(); ++i) photo[i] = static_cast<std::uint8_t>(i * 7 % 256);
  auto part = std::make_shared<HttpPostData>(HttpPostData{photo, "file.jpg", "image/jpeg", "file"});
  RecordingCaller caller;
  service->startUploadData(part, server.url("/upload/pic_upload.json"), {{"rotate", 270}, {"appType", 1}},
                           caller.object, caller.handler());
  ASSERT_TRUE(waitFor([&] { return !caller.calls.empty(); }));
  auto request = server.lastRequest();
  ASSERT_TRUE(request.has_value());
  ASSERT_EQ(request->parts.size(), 3u);
  EXPECT_EQ(request->parts[0].name, "rotate");
  EXPECT_EQ(request->parts[0].data, "270");
  EXPECT_EQ(request->parts[1].name, "appType");
  EXPECT_EQ(request->parts[1].data, "1");
  EXPECT_EQ(request->parts[2].name, "file");
  EXPECT_EQ(request->parts[2].filename, "file.jpg");
  EXPECT_EQ(request->parts[2].contentType, "image/jpeg");
  EXPECT_EQ(request->parts[2].data, std::string(photo.begin(), photo.end()));
  EXPECT_EQ(caller.calls[0].state, HttpRequestSource::kDone);
}

TEST_F(HttpRequestServiceOverLoopback, PackageAcceptEncodingReplacesTheDefault) {
  server.route("GET", "/mobile/list.json", Reply::json({{"n", 1}}));
  RecordingCaller caller;
  auto task = caller.task(0, server.url("/mobile/list.json"));
  task->headers = HttpHeaders{{"Accept-Encoding", "identity"}};
  service->startHttpTask(task);
  ASSERT_TRUE(waitFor([&] { return !caller.calls.empty(); }));
  auto request = server.lastRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->header("Accept-Encoding"), "identity");
}

TEST_F(HttpRequestServiceOverLoopback, TimeOutIsAFailureWithTheBodyThatArrived) {
  Reply late = Reply::json({{"n", 1}});
  late.delaySeconds = 30;
  server.route("GET", "/mobile/slow.json", late);
  client->setTimeoutInterval(0.3);
  RecordingCaller caller;
  service->startHttpTask(caller.task(0, server.url("/mobile/slow.json")));
  ASSERT_TRUE(waitFor([&] { return !caller.calls.empty(); }));
  EXPECT_EQ(caller.calls[0].state, HttpRequestSource::kFailed);
  ASSERT_TRUE(caller.calls[0].error.has_value());
  EXPECT_EQ(caller.calls[0].error->code, URLError::kTimedOut);
  EXPECT_EQ(caller.calls[0].body, "");
}

}  // namespace http_request_service_loopback_test
}  // namespace
}  // namespace kelvo
