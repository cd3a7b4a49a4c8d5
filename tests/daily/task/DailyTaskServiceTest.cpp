// The unfinished daily tasks over the loopback fixture server: what is sent,
// every field of a task read from the reply, a failure still answered with
// an empty list, and an equal request restarted so that only the last
// caller's block runs once.
#include "daily/task/DailyTaskService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "daily/task/DailyTask.h"
#include "foundation/app/AppData.h"
#include "foundation/app/AppDataProvider.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "support/FixtureServer.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::Reply;

constexpr const char* kRoute = "/mobile/unFinishDailyTasks.json";

Value envelope(Value value, int code = 0) {
  return {{"result", {{"resultCode", {{"code", code}}}, {"value", std::move(value)}}}};
}

Value taskJson(int id, const std::string& name) {
  return {{"taskId", id},          {"name", name},  {"awardPibbet", 5},
          {"state", 1},            {"goalNum", 3},  {"currentNum", 2},
          {"targetUrl", "KXCommand://Switch?className=DailyHomeViewController"},
          {"imgUrl", "http://img/" + name + ".png"}};
}

struct Heard {
  std::shared_ptr<ServiceResultObject> result;
  std::vector<std::shared_ptr<DailyTask>> tasks;
  int calls = 0;
};

class DailyTaskServiceOverLoopback : public ::testing::Test {
 protected:
  DailyTaskServiceOverLoopback() {
    EXPECT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    AppDataProvider::getInstance()->initAppDataWithPath(Bundle::mainBundle()->pathForResource("UmsAppConfig", "plist"));
  }
  ~DailyTaskServiceOverLoopback() override { ServerConfig::shared()->setSiteURL(std::nullopt); }

  // Starts a request for `caller` whose block records into `heard`.
  static void start(const std::shared_ptr<void>& caller, Heard& heard) {
    DailyTaskService::getInstance()->startGetUnFinishDailyTasks(
        caller, [&heard](const std::shared_ptr<ServiceResultObject>& result, const DailyTaskService::Tasks& tasks) {
          heard.result = result;
          heard.tasks = tasks;
          ++heard.calls;
        });
  }

  FixtureServer server;
  std::shared_ptr<int> caller = std::make_shared<int>(0);
};

TEST_F(DailyTaskServiceOverLoopback, SendsTheClientAndReadsEveryFieldOfATask) {
  server.route("GET", kRoute, Reply::json(envelope({{"tasks", {taskJson(9, "share"), taskJson(12, "ask")}}})));
  Heard heard;
  start(caller, heard);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return heard.calls > 0; }, 10));

  const auto request = server.lastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "GET");
  EXPECT_EQ(request->queryParam("os"), "ios");
  EXPECT_EQ(request->queryParam("vercode"),
            std::to_string(AppDataProvider::getInstance()->getAppData()->appVersionCode));

  EXPECT_EQ(heard.result->code, 0);
  ASSERT_EQ(heard.tasks.size(), 2u);
  const DailyTask& first = *heard.tasks[0];
  EXPECT_EQ(first.taskId, 9);
  EXPECT_EQ(first.name, "share");
  EXPECT_EQ(first.awardPibbet, 5);
  EXPECT_EQ(first.state, 1);
  EXPECT_EQ(first.goalNum, 3);
  EXPECT_EQ(first.currentNum, 2);
  EXPECT_EQ(first.targetUrl, "KXCommand://Switch?className=DailyHomeViewController");
  EXPECT_EQ(first.imageUrl, "http://img/share.png");
  EXPECT_EQ(heard.tasks[1]->taskId, 12);
}

TEST_F(DailyTaskServiceOverLoopback, AFailureStillAnswersWithAnEmptyList) {
  struct Row {
    const char* name;
    Reply reply;
    bool success;
  };
  const std::vector<Row> rows = {
      // Tasks in a refusal are not the user's list.
      {"a server refusal carrying tasks", Reply::json(envelope({{"tasks", {taskJson(9, "share")}}}, 7)), false},
      {"a server error", Reply::text("oops", "text/plain", 500), false},
      {"a dropped connection", Reply::closed(), false},
      {"no task left", Reply::json(envelope({{"tasks", Value::array()}})), true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("GET", kRoute, row.reply);
    Heard heard;
    start(caller, heard);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return heard.calls > 0; }, 10));
    ASSERT_TRUE(heard.result);
    EXPECT_EQ(heard.result->code == 0, row.success);
    EXPECT_TRUE(heard.tasks.empty());
  }
}

TEST_F(DailyTaskServiceOverLoopback, AnEqualRunningRequestIsRestartedAndAStoppedCallerNeverHeard) {
  // The first transfer is slow and would answer "old"; the restart answers
  // "new" to both callers, once each.
  Reply slow = Reply::json(envelope({{"tasks", {taskJson(8, "old")}}}));
  slow.delaySeconds = 1;
  server.route("GET", kRoute, std::vector<Reply>{slow, Reply::json(envelope({{"tasks", {taskJson(9, "new")}}}))});
  auto other = std::make_shared<int>(1);
  Heard first, second;
  start(caller, first);
  ASSERT_TRUE(server.waitForRequestCount(1, 10));
  start(other, second);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return first.calls > 0 && second.calls > 0; }, 10));
  RunLoop::main().runUntil([] { return false; }, 1.2);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  ASSERT_EQ(first.tasks.size(), 1u);
  EXPECT_EQ(first.tasks[0]->name, "new");

  Heard stopped;
  start(caller, stopped);
  DailyTaskService::getInstance()->stopGetUnFinishDailyTasks(caller.get());
  RunLoop::main().runUntil([] { return false; }, 0.5);
  EXPECT_EQ(stopped.calls, 0);
}

TEST(DailyTask, IsFinishedByItsStateAlone) {
  struct Row {
    std::int64_t state, goal, current;
    bool finished;
  };
  for (const Row& row : std::vector<Row>{{0, 1, 0, false}, {1, 3, 3, false}, {2, 3, 1, true}, {3, 1, 0, true}}) {
    SCOPED_TRACE(row.state);
    DailyTask task;
    task.state = row.state;
    task.goalNum = row.goal;
    task.currentNum = row.current;
    EXPECT_EQ(task.isFinished(), row.finished);
  }
}

TEST(DailyTaskService, IsOneInstance) {
  EXPECT_EQ(DailyTaskService::getInstance(), DailyTaskService::getInstance());
}

}  // namespace
}  // namespace kelvo
