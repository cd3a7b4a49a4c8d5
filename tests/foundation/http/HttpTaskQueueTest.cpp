#include "foundation/http/HttpTaskQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/http/HttpRequestService.h"
#include "foundation/http/HttpRequestTask.h"
#include "http/FakeHttpRequestClient.h"
#include "http/RequestTestSupport.h"

namespace kelvo {
namespace {

using testing::FakeHttpRequestClient;
using testing::RecordingCaller;

const std::string kBase = "http://127.0.0.1:8800/mobile/";

// A flow whose steps request kBase + name; each reply handler records the
// body and resumes, unless the body is "stop".
class HttpTaskQueueTest : public ::testing::Test {
 protected:
  HttpTaskQueueTest() { service->setHttpClient(client); }

  void addStep(const std::string& name) {
    queue->addTaskUsingBlock([this, name](const std::shared_ptr<HttpTaskQueue>& q) {
      auto task = caller.task(0, kBase + name);
      task->service = service;
      std::weak_ptr<HttpTaskQueue> weak = q;
      task->handler = [this, weak](const std::shared_ptr<HttpRequestObservable>& observable) {
        auto queue = weak.lock();
        const auto& data = observable->source->receiveData;
        std::string body(data.begin(), data.end());
        replies.push_back(body);
        if (body == "stop") {
          queue->stop();
        } else {
          queue->resume();
        }
      };
      return task;
    });
  }

  void setCountingFinalTask() {
    queue->setFinalTask([this](const std::shared_ptr<HttpTaskQueue>&) { ++finals; });
  }

  std::vector<std::string> sentPaths() const {
    std::vector<std::string> paths;
    for (const auto& transfer : client->transfers) paths.push_back(transfer.package.url.substr(kBase.size()));
    return paths;
  }

  std::shared_ptr<HttpRequestService> service = std::make_shared<HttpRequestService>();
  std::shared_ptr<FakeHttpRequestClient> client = std::make_shared<FakeHttpRequestClient>();
  std::shared_ptr<HttpTaskQueue> queue = std::make_shared<HttpTaskQueue>();
  RecordingCaller caller;
  std::vector<std::string> replies;
  int finals = 0;
};

TEST_F(HttpTaskQueueTest, StepsRunInOrderEachAfterThePreviousResumes) {
  for (const char* name : {"a.json", "b.json", "c.json"}) addStep(name);
  setCountingFinalTask();
  queue->start();
  EXPECT_EQ(sentPaths(), std::vector<std::string>{"a.json"});
  client->succeed(0, "A");
  EXPECT_EQ(sentPaths(), (std::vector<std::string>{"a.json", "b.json"}));
  client->succeed(1, "B");
  EXPECT_EQ(finals, 0);
  client->succeed(2, "C");
  EXPECT_EQ(sentPaths(), (std::vector<std::string>{"a.json", "b.json", "c.json"}));
  EXPECT_EQ(finals, 1);
}

// Unlike TaskQueue, whose steps wait for a later turn of the main queue.
TEST_F(HttpTaskQueueTest, FirstStepIsSentBeforeStartReturns) {
  addStep("a.json");
  queue->start();
  EXPECT_EQ(client->transfers.size(), 1u);
  EXPECT_TRUE(queue->isRunning());
}

// Unlike TaskQueue, which keeps its final step (a later stop runs it again).
TEST_F(HttpTaskQueueTest, FinalTaskRunsOnceAndIsCleared) {
  addStep("a.json");
  setCountingFinalTask();
  queue->start();
  client->succeed(0, "A");
  ASSERT_EQ(finals, 1);
  queue->stop();
  queue->resume();
  EXPECT_EQ(finals, 1);
  EXPECT_TRUE(queue->isRunning());
}

TEST_F(HttpTaskQueueTest, HandlerThatStopsSkipsTheRestAndRunsTheFinalTaskOnce) {
  for (const char* name : {"a.json", "b.json", "c.json"}) addStep(name);
  setCountingFinalTask();
  queue->start();
  client->succeed(0, "stop");
  EXPECT_EQ(sentPaths(), std::vector<std::string>{"a.json"});
  EXPECT_EQ(finals, 1);
}

TEST_F(HttpTaskQueueTest, CancelLeavesTheRunningRequestAndRunsNothingMore) {
  for (const char* name : {"a.json", "b.json", "c.json"}) addStep(name);
  setCountingFinalTask();
  queue->start();
  client->succeed(0, "A");
  queue->cancel();
  EXPECT_TRUE(client->transfers[1].stopped);
  EXPECT_TRUE(service->observables().empty());
  queue->resume();
  EXPECT_EQ(client->transfers.size(), 2u);
  EXPECT_EQ(finals, 0);
}

TEST_F(HttpTaskQueueTest, ReleasingTheQueueCancelsIt) {
  addStep("a.json");
  setCountingFinalTask();
  queue->start();
  queue.reset();
  EXPECT_TRUE(client->transfers[0].stopped);
  EXPECT_EQ(finals, 0);
}

TEST_F(HttpTaskQueueTest, EmptyQueueRunsItsFinalTaskAtOnceAndCannotStartTwice) {
  setCountingFinalTask();
  queue->start();
  EXPECT_EQ(finals, 1);
  try {
    queue->start();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), "illegal opeation");
    EXPECT_EQ(e.reason(), "the task queue is running");
  }
}

// Unlike TaskQueue::addSimpleTask, which answers false.
TEST_F(HttpTaskQueueTest, AddingAStepWhileRunningRaises) {
  addStep("a.json");
  queue->start();
  try {
    addStep("b.json");
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), "illegal opeation");
    EXPECT_EQ(e.reason(), "the task queue is running");
  }
  client->succeed(0, "A");
  EXPECT_EQ(client->transfers.size(), 1u);
}

TEST_F(HttpTaskQueueTest, IncompleteStepTaskRaisesBeforeAnythingIsSent) {
  struct Row {
    const char* name;
    std::function<void(HttpRequestTask&)> spoil;
    const char* exceptionName;
    const char* reason;
  };
  const std::vector<Row> rows = {
      {"empty target", [](HttpRequestTask& t) { t.target.clear(); }, "empty string",
       "the target of http request is nil"},
      {"no option", [](HttpRequestTask& t) { t.option = nullptr; }, "empty object", "the option of http task is nil"},
      {"no caller", [](HttpRequestTask& t) { t.setObject(nullptr); }, "empty object",
       "the object of  http task is nil"},
      {"no service", [](HttpRequestTask& t) { t.service.reset(); }, "empty object",
       "the service of  http task is nil"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto flow = std::make_shared<HttpTaskQueue>();
    flow->addTaskUsingBlock([&](const auto&) {
      auto task = caller.task(0, kBase + "a.json");
      task->service = service;
      row.spoil(*task);
      return task;
    });
    try {
      flow->start();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), row.exceptionName);
      EXPECT_EQ(e.reason(), row.reason);
    }
    EXPECT_TRUE(client->transfers.empty());
  }
}

}  // namespace
}  // namespace kelvo
