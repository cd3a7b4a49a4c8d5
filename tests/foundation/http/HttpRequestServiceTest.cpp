#include "foundation/http/HttpRequestService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/http/HttpCacheManager.h"
#include "foundation/http/HttpObservablePreprocesser.h"
#include "foundation/http/HttpPostData.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/http/HttpRequestTask.h"
#include "http/FakeHttpRequestClient.h"
#include "http/FakeResponseCache.h"
#include "http/RequestTestSupport.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"

namespace kelvo {
namespace {
namespace http_request_service_test {

using testing::ExceptionListener;
using testing::FakeHttpRequestClient;
using testing::FakeResponseCache;
using testing::RecordingCaller;

constexpr const char* kTarget = "http://127.0.0.1:8800/mobile/list.json";

// Exposes the convenience starts that request services use.
class TestService : public HttpRequestService {
 public:
  using HttpRequestService::startUploadData;
  using HttpRequestService::stopHttpRequest;
};

class HttpRequestServiceTest : public ::testing::Test {
 protected:
  HttpRequestServiceTest() {
    service->setHttpClient(client);
    service->setCacheManager(cache);
  }

  std::shared_ptr<TestService> service = std::make_shared<TestService>();
  std::shared_ptr<FakeHttpRequestClient> client = std::make_shared<FakeHttpRequestClient>();
  std::shared_ptr<FakeResponseCache> cache = std::make_shared<FakeResponseCache>();
  Error timeout{"NSURLErrorDomain", -1001, "The request timed out."};
};

// ---- Keys and the GET URL ----

TEST_F(HttpRequestServiceTest, GetUrlIsTheTargetWithItsValuesPercentEncodedInKeyOrder) {
  struct Row {
    const char* name;
    Value values;
    std::string url;
  };
  const std::vector<Row> rows = {
      {"no values", Value(), "T"},
      {"empty values", Value::object(), "T"},
      {"a list gives one pair per element", {{"k", {1, 2}}}, "T?k=1&k=2"},
      {"keys sorted whatever the insertion order", {{"b", "1"}, {"a", "2"}}, "T?a=2&b=1"},
      {"numbers in decimal, booleans as 1 and 0", {{"n", 12}, {"f", 1.5}, {"t", true}}, "T?f=1.5&n=12&t=1"},
      {"an integral real without a fraction", {{"n", 3.0}, {"m", -2.0}}, "T?m=-2&n=3"},
      {"large and small reals never in exponent form", {{"b", 1e20}, {"s", 1e-7}}, "T?b=100000000000000000000&s=0.0000001"},
      // Without encoding these would cut the value or start a fragment.
      {"reserved characters and spaces", {{"q", "a&b=c #d+e"}}, "T?q=a%26b%3Dc%20%23d%2Be"},
      {"Chinese key and value", {{"城", "北京"}}, "T?%E5%9F%8E=%E5%8C%97%E4%BA%AC"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingCaller caller;
    service->startHttpTask(caller.task(0, "T", row.values));
    ASSERT_FALSE(client->transfers.empty());
    EXPECT_EQ(client->transfers.back().package.url, row.url);
    EXPECT_EQ(client->transfers.back().package.type, 0u);
  }
}

TEST_F(HttpRequestServiceTest, JoiningGetIsKeyedByItsGetFormAndTypeBits) {
  RecordingCaller caller;
  service->startHttpTask(caller.task(40, "T", {{"a", 1}}));
  ASSERT_EQ(service->observables().size(), 1u);
  EXPECT_EQ(service->observables().begin()->first, "T?a=1_40i");
  EXPECT_EQ(service->observables().begin()->second->cachedKey, "T?a=1");
  EXPECT_EQ(service->observables().begin()->second->baseURL, "T");
}

TEST_F(HttpRequestServiceTest, ValuesThatOnlyLookAlikeUnencodedAreNotMerged) {
  RecordingCaller first;
  RecordingCaller second;
  service->startHttpTask(first.task(8, kTarget, {{"a", "1&b=2"}}));
  service->startHttpTask(second.task(8, kTarget, {{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(client->transfers.size(), 2u);
}

TEST_F(HttpRequestServiceTest, RequestsThatNeverMerge) {
  struct Row {
    const char* name;
    std::uint64_t firstType;
    std::uint64_t secondType;
  };
  const std::vector<Row> rows = {
      {"no duplicate policy", 0, 0},
      {"POST even with the join bit", 1 | 8, 1 | 8},
      {"different type bits", 8, 8 | 32},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    client->transfers.clear();
    RecordingCaller first;
    RecordingCaller second;
    service->startHttpTask(first.task(row.firstType, kTarget, {{"a", 1}}));
    service->startHttpTask(second.task(row.secondType, kTarget, {{"a", 1}}));
    ASSERT_EQ(client->transfers.size(), 2u);
    client->succeed(0, "one");
    client->succeed(1, "two");
    ASSERT_EQ(first.calls.size(), 1u);
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(first.calls[0].body, "one");
    EXPECT_EQ(second.calls[0].body, "two");
  }
}

// ---- Duplicate policies ----

TEST_F(HttpRequestServiceTest, EqualGetWithJoinBitSharesOneTransferAndOneObservable) {
  RecordingCaller first;
  RecordingCaller second;
  service->startHttpTask(first.task(8, kTarget, {{"a", 1}}));
  service->startHttpTask(second.task(8, kTarget, {{"a", 1}}));
  ASSERT_EQ(client->transfers.size(), 1u);
  client->succeed(0, R"({"ok":1})");
  ASSERT_EQ(first.calls.size(), 1u);
  ASSERT_EQ(second.calls.size(), 1u);
  EXPECT_EQ(first.calls[0].observable, second.calls[0].observable);
  EXPECT_EQ(first.calls[0].state, HttpRequestSource::kDone);
  EXPECT_TRUE(service->observables().empty());
}

TEST_F(HttpRequestServiceTest, EqualGetWithRestartBitCancelsTheFirstAndBothGetTheSecondResult) {
  RecordingCaller first;
  RecordingCaller second;
  service->startHttpTask(first.task(16, kTarget));
  service->startHttpTask(second.task(16, kTarget));
  ASSERT_EQ(client->transfers.size(), 2u);
  EXPECT_TRUE(client->transfers[0].stopped);
  // Even a result of the first transfer that still arrives is not taken.
  client->transfers[0].stopped = false;
  client->succeed(0, "stale");
  EXPECT_TRUE(first.calls.empty());
  client->succeed(1, "fresh");
  ASSERT_EQ(first.calls.size(), 1u);
  ASSERT_EQ(second.calls.size(), 1u);
  EXPECT_EQ(first.calls[0].body, "fresh");
  EXPECT_EQ(second.calls[0].body, "fresh");
}

TEST_F(HttpRequestServiceTest, RestartingGetJoinsARequestThatIsReadingTheCache) {
  const std::uint64_t networkFirstRestart = 4 | 16;
  cache->store(kTarget, "stored");
  RecordingCaller first;
  RecordingCaller second;
  service->startHttpTask(first.task(networkFirstRestart, kTarget));
  client->fail(0, timeout);
  ASSERT_EQ(cache->pendingReads.size(), 1u);
  service->startHttpTask(second.task(networkFirstRestart, kTarget));
  EXPECT_EQ(client->transfers.size(), 1u);
  EXPECT_EQ(client->stopCalls, 0);
  cache->answerNextRead();
  ASSERT_EQ(first.calls.size(), 1u);
  ASSERT_EQ(second.calls.size(), 1u);
  EXPECT_EQ(second.calls[0].body, "stored");
}

// ---- Cache policies ----

TEST_F(HttpRequestServiceTest, CacheFirstWithAStoredReplyAnswersFromItWithoutATransfer) {
  cache->store(std::string(kTarget) + "?a=1", "stored");
  RecordingCaller caller;
  auto task = caller.task(2, kTarget, {{"a", 1}});
  task->option->expiredSeconds = 86400;
  service->startHttpTask(task);
  EXPECT_TRUE(caller.calls.empty());  // the answer comes later
  cache->answerNextRead();
  ASSERT_EQ(caller.calls.size(), 1u);
  EXPECT_EQ(caller.calls[0].state, HttpRequestSource::kCached);
  EXPECT_EQ(caller.calls[0].body, "stored");
  EXPECT_FLOAT_EQ(caller.calls[0].observable->source->receiveProgress, 1.0f);
  EXPECT_EQ(caller.calls[0].observable->source->receiveBytes, 6);
  EXPECT_TRUE(client->transfers.empty());
  EXPECT_TRUE(cache->saves.empty());
}

TEST_F(HttpRequestServiceTest, RealValuesFindTheEntryStoredUnderTheirPlainDecimalForm) {
  cache->store("T?a=3&b=100000000000000000000", "stored");
  RecordingCaller caller;
  service->startHttpTask(caller.task(HttpRequestOption::kCacheFirst, "T", {{"a", 3.0}, {"b", 1e20}}));
  ASSERT_EQ(cache->pendingReads.size(), 1u);
  EXPECT_EQ(cache->pendingReads.front().first, "T?a=3&b=100000000000000000000");
  cache->answerNextRead();
  ASSERT_EQ(caller.calls.size(), 1u);
  EXPECT_EQ(caller.calls[0].body, "stored");
  EXPECT_TRUE(client->transfers.empty());
}

TEST_F(HttpRequestServiceTest, CacheFirstWithNothingStoredSendsAndStoresTheReply) {
  RecordingCaller caller;
  auto task = caller.task(2, kTarget, {{"a", 1}});
  task->option->expiredSeconds = 86400;
  service->startHttpTask(task);
  EXPECT_TRUE(client->transfers.empty());
  cache->answerNextRead();
  ASSERT_EQ(client->transfers.size(), 1u);
  EXPECT_EQ(client->transfers[0].package.url, std::string(kTarget) + "?a=1");
  client->succeed(0, "fresh");
  ASSERT_EQ(caller.calls.size(), 1u);
  EXPECT_EQ(caller.calls[0].state, HttpRequestSource::kDone);
  ASSERT_EQ(cache->saves.size(), 1u);
  EXPECT_EQ(cache->saves[0].key, std::string(kTarget) + "?a=1");
  EXPECT_EQ(cache->saves[0].data, "fresh");
  EXPECT_DOUBLE_EQ(cache->saves[0].expired, 86400);
}

TEST_F(HttpRequestServiceTest, NetworkFirstFallsBackToTheStoredReplyAndKeepsTheTransportError) {
  cache->store(kTarget, "stored");
  RecordingCaller caller;
  service->startHttpTask(caller.task(4, kTarget));
  client->fail(0, timeout, "partial");
  EXPECT_TRUE(caller.calls.empty());
  cache->answerNextRead();
  ASSERT_EQ(caller.calls.size(), 1u);
  EXPECT_EQ(caller.calls[0].state, HttpRequestSource::kCached);
  EXPECT_EQ(caller.calls[0].body, "stored");
  EXPECT_EQ(caller.calls[0].error, timeout);
  EXPECT_TRUE(cache->saves.empty());
}

TEST_F(HttpRequestServiceTest, NetworkFirstWithNothingStoredEndsAsTheFailure) {
  RecordingCaller caller;
  service->startHttpTask(caller.task(4, kTarget));
  client->fail(0, timeout, "partial");
  cache->answerNextRead();
  ASSERT_EQ(caller.calls.size(), 1u);
  EXPECT_EQ(caller.calls[0].state, HttpRequestSource::kFailed);
  EXPECT_EQ(caller.calls[0].body, "partial");
  EXPECT_EQ(caller.calls[0].error, timeout);
}

TEST_F(HttpRequestServiceTest, NetworkSuccessIsStoredOnlyForACachedOption) {
  struct Row {
    const char* name;
    std::uint64_t type;
    std::size_t saves;
  };
  const std::vector<Row> rows = {{"network first", 4, 1}, {"no cache", 0, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    cache->saves.clear();
    client->transfers.clear();
    RecordingCaller caller;
    service->startHttpTask(caller.task(row.type, kTarget));
    client->succeed(0, "fresh");
    EXPECT_EQ(cache->saves.size(), row.saves);
  }
}

// ---- A late cache answer never touches a newer equal request ----

// Counts the finished requests it sees.
class CountingPreprocesser : public HttpObservablePreprocesser {
 public:
  void handleHttpRequestObservableDone(const std::shared_ptr<HttpRequestObservable>&) override { ++done; }
  int done = 0;
};

TEST_F(HttpRequestServiceTest, LateCacheFirstAnswerLeavesTheNewerEqualRequestAlone) {
  const std::uint64_t cacheFirstJoin = 2 | 8;
  struct Row {
    const char* name;
    bool storedWhenTheLateAnswerComes;
  };
  for (const auto& row : std::vector<Row>{{"late hit", true}, {"late miss", false}}) {
    SCOPED_TRACE(row.name);
    auto preprocesser = std::make_shared<CountingPreprocesser>();
    service->setPreprocesser(preprocesser);
    cache->stored.clear();
    cache->saves.clear();
    client->transfers.clear();
    RecordingCaller leaving;
    RecordingCaller staying;
    service->startHttpTask(leaving.task(cacheFirstJoin, kTarget));
    service->stopHttpRequest(std::nullopt, leaving.object.get());
    EXPECT_TRUE(service->observables().empty());
    service->startHttpTask(staying.task(cacheFirstJoin, kTarget));
    ASSERT_EQ(cache->pendingReads.size(), 2u);

    if (row.storedWhenTheLateAnswerComes) cache->store(kTarget, "stored");
    cache->answerNextRead();  // the dropped request's answer
    EXPECT_TRUE(client->transfers.empty());
    EXPECT_EQ(preprocesser->done, 0);
    EXPECT_TRUE(cache->saves.empty());
    EXPECT_TRUE(staying.calls.empty());
    EXPECT_EQ(service->observables().size(), 1u);

    cache->store(kTarget, "stored");
    cache->answerNextRead();
    ASSERT_EQ(staying.calls.size(), 1u);
    EXPECT_EQ(staying.calls[0].body, "stored");
    EXPECT_EQ(preprocesser->done, 1);
    EXPECT_TRUE(leaving.calls.empty());
  }
}

TEST_F(HttpRequestServiceTest, LateFallbackAnswerLeavesTheNewerEqualRequestAlone) {
  const std::uint64_t networkFirstJoin = 4 | 8;
  auto preprocesser = std::make_shared<CountingPreprocesser>();
  service->setPreprocesser(preprocesser);
  RecordingCaller leaving;
  RecordingCaller staying;
  service->startHttpTask(leaving.task(networkFirstJoin, kTarget));
  client->fail(0, timeout);
  service->stopHttpRequest(std::nullopt, leaving.object.get());
  service->startHttpTask(staying.task(networkFirstJoin, kTarget));
  ASSERT_EQ(client->transfers.size(), 2u);

  cache->answerNextRead();  // nothing stored: would end as a failure
  EXPECT_EQ(preprocesser->done, 0);
  EXPECT_TRUE(leaving.calls.empty());
  EXPECT_TRUE(staying.calls.empty());
  ASSERT_EQ(service->observables().size(), 1u);

  client->succeed(1, "fresh");
  ASSERT_EQ(staying.calls.size(), 1u);
  EXPECT_EQ(staying.calls[0].body, "fresh");
}

// ---- Stopping ----

TEST_F(HttpRequestServiceTest, StoppingOneOfTwoJoinedCallersKeepsTheTransfer) {
  RecordingCaller leaving;
  RecordingCaller staying;
  service->startHttpTask(leaving.task(8, kTarget));
  service->startHttpTask(staying.task(8, kTarget));
  service->stopHttpRequest(std::string(kTarget), leaving.object.get());
  EXPECT_FALSE(client->transfers[0].stopped);
  client->succeed(0, "fresh");
  EXPECT_TRUE(leaving.calls.empty());
  EXPECT_EQ(staying.calls.size(), 1u);
}

TEST_F(HttpRequestServiceTest, StoppingTheLastCallerCancelsTheTransferSilently) {
  auto preprocesser = std::make_shared<CountingPreprocesser>();
  service->setPreprocesser(preprocesser);
  RecordingCaller caller;
  service->startHttpTask(caller.task(0, kTarget));
  service->stopHttpRequest(std::string(kTarget), caller.object.get());
  EXPECT_TRUE(client->transfers[0].stopped);
  EXPECT_TRUE(service->observables().empty());
  client->transfers[0].stopped = false;  // a result that still arrives is dropped
  client->succeed(0, "late");
  EXPECT_TRUE(caller.calls.empty());
  EXPECT_EQ(preprocesser->done, 0);
}

TEST_F(HttpRequestServiceTest, StoppingMatchesTheUrlOrEveryUrlWhenNoneIsGiven) {
  const std::string other = "http://127.0.0.1:8800/mobile/other.json";
  RecordingCaller caller;
  service->startHttpTask(caller.task(0, kTarget));
  service->startHttpTask(caller.task(0, other));
  service->stopHttpRequest(other, caller.object.get());
  EXPECT_FALSE(client->transfers[0].stopped);
  EXPECT_TRUE(client->transfers[1].stopped);
  service->startHttpTask(caller.task(0, other));
  service->stopHttpRequest(caller.object.get());
  EXPECT_TRUE(client->transfers[0].stopped);
  EXPECT_TRUE(client->transfers[2].stopped);
  EXPECT_TRUE(service->observables().empty());
}

TEST_F(HttpRequestServiceTest, StopHttpTaskWorksWhileItsCallerIsBeingDestroyed) {
  RecordingCaller caller;
  auto task = caller.task(0, kTarget);
  service->startHttpTask(task);
  caller.object.reset();  // the caller is gone; its address still matches
  service->stopHttpTask(task);
  EXPECT_TRUE(client->transfers[0].stopped);
}

// ---- Handlers, hooks and progress ----

TEST_F(HttpRequestServiceTest, HandlerThatThrowsDoesNotStopTheOthersAndIsAnnounced) {
  ExceptionListener listener;
  RecordingCaller thrower;
  RecordingCaller after;
  auto failing = thrower.task(8, kTarget);
  failing->handler = [](const std::shared_ptr<HttpRequestObservable>&) {
    throw Exception("bad reply", "handler failed");
  };
  service->startHttpTask(failing);
  service->startHttpTask(after.task(8, kTarget));
  client->succeed(0, "fresh");
  EXPECT_EQ(after.calls.size(), 1u);
  ASSERT_EQ(listener.exceptions.size(), 1u);
  EXPECT_EQ(listener.exceptions[0].name(), "bad reply");
  EXPECT_EQ(listener.exceptions[0].reason(), "handler failed");
}

TEST_F(HttpRequestServiceTest, PreprocesserSeesTheRequestOnceBeforeTheObserversAndOutOfTheTable) {
  class Parsed : public HttpRequestObservable {
   public:
    std::string parsed;
  };
  class ParsingPreprocesser : public HttpObservablePreprocesser {
   public:
    explicit ParsingPreprocesser(HttpRequestService& service) : service_(service) {}
    std::shared_ptr<HttpRequestObservable> createHttpRequestObservableWithOption(
        const std::shared_ptr<HttpRequestOption>&) override {
      return std::make_shared<Parsed>();
    }
    void handleHttpRequestObservableDone(const std::shared_ptr<HttpRequestObservable>& observable) override {
      ++done;
      stillFiled = !service_.observables().empty();
      const auto& body = observable->source->receiveData;
      std::static_pointer_cast<Parsed>(observable)->parsed = "parsed:" + std::string(body.begin(), body.end());
    }
    int done = 0;
    bool stillFiled = true;

   private:
    HttpRequestService& service_;
  };
  auto preprocesser = std::make_shared<ParsingPreprocesser>(*service);
  service->setPreprocesser(preprocesser);
  std::vector<std::string> seen;
  RecordingCaller first;
  RecordingCaller second;
  for (auto* caller : {&first, &second}) {
    auto task = caller->task(8, kTarget);
    task->handler = [&seen](const std::shared_ptr<HttpRequestObservable>& observable) {
      seen.push_back(std::static_pointer_cast<Parsed>(observable)->parsed);
    };
    service->startHttpTask(task);
  }
  client->succeed(0, "x");
  EXPECT_EQ(preprocesser->done, 1);
  EXPECT_FALSE(preprocesser->stillFiled);
  EXPECT_EQ(seen, (std::vector<std::string>{"parsed:x", "parsed:x"}));
}

TEST_F(HttpRequestServiceTest, EqualTaskStartedFromAHandlerIsARequestOfItsOwn) {
  RecordingCaller again;
  RecordingCaller caller;
  auto task = caller.task(8, kTarget);
  task->handler = [&](const std::shared_ptr<HttpRequestObservable>&) {
    service->startHttpTask(again.task(8, kTarget));
  };
  service->startHttpTask(task);
  client->succeed(0, "first");
  ASSERT_EQ(client->transfers.size(), 2u);
  client->succeed(1, "second");
  ASSERT_EQ(again.calls.size(), 1u);
  EXPECT_EQ(again.calls[0].body, "second");
}

TEST_F(HttpRequestServiceTest, ProgressReachesObserversOnlyWhenTheOptionAsks) {
  struct Row {
    const char* name;
    bool progress;
    std::vector<std::uint64_t> states;
  };
  const std::vector<Row> rows = {
      {"progress on", true, {HttpRequestSource::kRunning, HttpRequestSource::kRunning, HttpRequestSource::kDone}},
      {"progress off", false, {HttpRequestSource::kDone}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    client->transfers.clear();
    RecordingCaller caller;
    auto task = caller.task(0, kTarget);
    task->option->progress = row.progress;
    service->startHttpTask(task);
    client->progress(0, 10, 100);
    client->progress(0, 50, 100);
    client->succeed(0, "done");
    std::vector<std::uint64_t> states;
    for (const auto& call : caller.calls) states.push_back(call.state);
    EXPECT_EQ(states, row.states);
  }
}

// ---- Packages ----

TEST_F(HttpRequestServiceTest, PackageCarriesTheTaskHeadersElseTheDefaultHeaders) {
  service->setDefaultHeaders(HttpHeaders{{"KX-UA", "default"}});
  RecordingCaller caller;
  service->startHttpTask(caller.task(0, kTarget));
  auto own = caller.task(0, kTarget);
  own->headers = HttpHeaders{{"Source", "Home"}};
  service->startHttpTask(own);
  EXPECT_EQ(client->transfers[0].package.headers, (HttpHeaders{{"KX-UA", "default"}}));
  EXPECT_EQ(client->transfers[1].package.headers, (HttpHeaders{{"Source", "Home"}}));
}

TEST_F(HttpRequestServiceTest, UploadIsAPostOfTheTargetWithValuesAndThePart) {
  auto part = std::make_shared<HttpPostData>(HttpPostData{{0xFF, 0xD8}, "file.jpg", "image/jpeg", "file"});
  RecordingCaller caller;
  service->startUploadData(part, kTarget, {{"appType", 1}}, caller.object, caller.handler());
  ASSERT_EQ(client->transfers.size(), 1u);
  const auto& package = client->transfers[0].package;
  EXPECT_EQ(package.type, 1u);
  EXPECT_EQ(package.url, kTarget);
  EXPECT_EQ(package.value, (Value{{"appType", 1}}));
  EXPECT_EQ(package.data, part);
}

// ---- Checking a task ----

TEST_F(HttpRequestServiceTest, IncompleteTaskRaisesBeforeAnythingIsFiled) {
  RecordingCaller caller;
  struct Row {
    const char* name;
    std::function<std::shared_ptr<HttpRequestTask>()> make;
    const char* exceptionName;
    const char* reason;
  };
  const std::vector<Row> rows = {
      {"no task", [] { return std::shared_ptr<HttpRequestTask>(); }, "empty object", "the http task is nil"},
      {"empty target",
       [&] { return caller.task(0, ""); },
       "empty string", "the target of http request is nil"},
      {"no option",
       [&] {
         auto task = caller.task(0, kTarget);
         task->option = nullptr;
         return task;
       },
       "empty object", "the option of http task is nil"},
      {"caller gone",
       [&] {
         auto task = caller.task(0, kTarget);
         task->setObject(std::make_shared<int>(1));  // released at once
         return task;
       },
       "empty object", "the object of http task is nil"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      service->startHttpTask(row.make());
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), row.exceptionName);
      EXPECT_EQ(e.reason(), row.reason);
    }
    EXPECT_TRUE(service->observables().empty());
    EXPECT_TRUE(client->transfers.empty());
    EXPECT_TRUE(cache->pendingReads.empty());
  }
}

TEST_F(HttpRequestServiceTest, DestroyingTheServiceStopsEveryTransfer) {
  RecordingCaller caller;
  service->startHttpTask(caller.task(0, kTarget));
  service->startHttpTask(caller.task(0, kTarget));
  service.reset();
  EXPECT_TRUE(client->transfers[0].stopped);
  EXPECT_TRUE(client->transfers[1].stopped);
}

// Replies stored by an earlier build become unreadable once the first
// service of this build has set the cache's version (the bundle's build
// number, 420).
TEST(HttpRequestService, FirstServiceSetsTheSharedCacheVersionToTheBuildNumber) {
  auto cache = HttpCacheManager::sharedManager();
  ASSERT_TRUE(cache->waitUntilReadyForTesting(10));
  cache->setVersion(419);
  cache->saveCache(Bytes{'o', 'l', 'd'}, "key", 3600);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return cache->syncGetCache("key").has_value(); }, 10));
  cache->setVersion(418);
  ASSERT_TRUE(cache->syncGetCache("key").has_value());  // a later build's entry is served

  auto service = std::make_shared<HttpRequestService>();
  EXPECT_EQ(service->cacheManager(), cache);
  EXPECT_FALSE(cache->syncGetCache("key").has_value());
}

}  // namespace http_request_service_test
}  // namespace
}  // namespace kelvo
