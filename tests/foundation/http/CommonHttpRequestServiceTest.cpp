#include "foundation/http/CommonHttpRequestService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/http/HttpRequestTask.h"
#include "foundation/http/HttpTaskQueue.h"
#include "http/FakeHttpRequestClient.h"
#include "http/RequestTestSupport.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

using testing::FakeHttpRequestClient;
using testing::RecordingCaller;

class TestService : public CommonHttpRequestService {
 public:
  using CommonHttpRequestService::array;
  using CommonHttpRequestService::boolean;
  using CommonHttpRequestService::cancelAndClearQueue;
  using CommonHttpRequestService::createAndSaveTaskQueue;
  using CommonHttpRequestService::getUniqueKey;
  using CommonHttpRequestService::integer;
  using CommonHttpRequestService::number;
  using CommonHttpRequestService::object;
  using CommonHttpRequestService::string;
  using CommonHttpRequestService::value;
};

const Value kReply = Value::parse(R"({
  "result": {
    "resultCode": {"code": 0, "detail": "ok"},
    "value": {"n": "12", "count": 7, "ratio": 2.9, "flag": true, "none": null,
              "list": [1, 2], "user": {"name": "小明"}}
  }
})");

TEST(CommonHttpRequestService, DottedPathReaders) {
  struct Row {
    const char* path;
    std::int64_t integer;
    bool boolean;
    std::optional<std::string> string;
  };
  const std::vector<Row> rows = {
      {"result.resultCode.code", 0, false, std::nullopt},
      {"result.value.count", 7, true, std::nullopt},
      {"result.value.ratio", 2, true, std::nullopt},  // the fraction is cut off
      {"result.value.flag", 1, true, std::nullopt},   // JSON true reads as a number
      {"result.value.n", 0, false, "12"},             // a numeric string is no number
      {"result.value.none", 0, false, std::nullopt},
      {"result.value.missing", 0, false, std::nullopt},
      {"result.value.missing.deeper", 0, false, std::nullopt},
      {"result.value.list.0", 0, false, std::nullopt},  // lists are not walked into
      {"result.value.user.name", 0, false, "小明"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(TestService::integer(kReply, row.path), row.integer);
    EXPECT_EQ(TestService::boolean(kReply, row.path), row.boolean);
    EXPECT_EQ(TestService::string(kReply, row.path), row.string);
  }
}

TEST(CommonHttpRequestService, NullMarkerIsReturnedByTheUntypedReaderOnly) {
  const Value* found = TestService::value(kReply, "result.value.none.below");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->is_null());
  EXPECT_EQ(TestService::object(kReply, "result.value.none"), nullptr);
  EXPECT_EQ(TestService::number(kReply, "result.value.none"), nullptr);
}

TEST(CommonHttpRequestService, TypedReadersAnswerOnlyTheirKind) {
  EXPECT_EQ(*TestService::array(kReply, "result.value.list"), Value::array({1, 2}));
  EXPECT_EQ(TestService::array(kReply, "result.value.user"), nullptr);
  EXPECT_EQ((*TestService::object(kReply, "result.value.user"))["name"], "小明");
  EXPECT_EQ(TestService::object(kReply, "result.value.list"), nullptr);
}

class QueueTest : public ::testing::Test {
 protected:
  QueueTest() { service->setHttpClient(client); }

  // A one-step queue for `caller` whose step is sent and left running.
  std::shared_ptr<HttpTaskQueue> startOneStepQueue(RecordingCaller& caller) {
    auto queue = service->createAndSaveTaskQueue(caller.object.get());
    queue->addTaskUsingBlock([this, &caller](const auto&) {
      auto task = caller.task(0, "http://127.0.0.1:8800/mobile/step.json");
      task->service = service;
      return task;
    });
    queue->start();
    return queue;
  }

  std::shared_ptr<TestService> service = std::make_shared<TestService>();
  std::shared_ptr<FakeHttpRequestClient> client = std::make_shared<FakeHttpRequestClient>();
};

TEST_F(QueueTest, CancelAndClearStopsTheCallersRunningStep) {
  RecordingCaller caller;
  startOneStepQueue(caller);
  ASSERT_EQ(client->transfers.size(), 1u);
  service->cancelAndClearQueue(caller.object.get());
  EXPECT_TRUE(client->transfers[0].stopped);
  EXPECT_TRUE(service->taskQueues().empty());
}

TEST_F(QueueTest, NewQueueForTheSameCallerReplacesTheOldWithoutCancellingIt) {
  RecordingCaller caller;
  auto old = startOneStepQueue(caller);
  auto replacement = service->createAndSaveTaskQueue(caller.object.get());
  EXPECT_EQ(service->taskQueues().at(TestService::getUniqueKey(caller.object.get())), replacement);
  EXPECT_FALSE(client->transfers[0].stopped);
  old.reset();  // its last holder lets go
  EXPECT_TRUE(client->transfers[0].stopped);
}

TEST_F(QueueTest, DestroyingTheServiceCancelsEveryQueue) {
  RecordingCaller first;
  RecordingCaller second;
  startOneStepQueue(first);
  startOneStepQueue(second);
  service.reset();
  EXPECT_TRUE(client->transfers[0].stopped);
  EXPECT_TRUE(client->transfers[1].stopped);
}

}  // namespace
}  // namespace kelvo
