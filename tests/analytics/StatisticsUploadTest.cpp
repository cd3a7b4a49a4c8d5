// The statistics uploads against the loopback statistics route: what each
// payload holds, the order of a series and where it stops, and what a
// launch upload's outcome clears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnalyticsOverLoopback.h"
#include "analytics/upload/KXUMSDataProvider.h"
#include "analytics/upload/PostUMSDataService.h"
#include "analytics/upload/UMSResultObject.h"
#include "foundation/app/UserAgentProvider.h"

namespace kelvo {
namespace {

using testing::AnalyticsOverLoopback;
using testing::Reply;
using Keys = std::vector<std::string>;

class StatisticsUpload : public AnalyticsOverLoopback {
 protected:
  void SetUp() override {
    AnalyticsOverLoopback::SetUp();
    PostStatisticsService::getInstance()->useHttpClient(AFHttpRequestClient::defaultClient());
  }

  // Runs a service's series and returns its result code.
  std::int64_t runSeries(PostUMSDataService& service) {
    std::shared_ptr<UMSResultObject> outcome;
    service.postData([&](const std::shared_ptr<UMSResultObject>& result) { outcome = result; });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return outcome != nullptr; }, kWaitSeconds));
    return outcome ? outcome->code : -100;
  }

  // A second process start of an installation whose first upload is past.
  std::shared_ptr<KXUMSAgent> startLaterProcess() {
    UserDefaults::standardUserDefaults()->setString("", "uid");
    restart();
    return startAgent();
  }
};

TEST_F(StatisticsUpload, TheFirstSeriesSendsFirstDailyAndNormalInOrder) {
  KXUMSDataProvider::getInstance()->createNewData(kStartDate * 1000);
  KXUMSAgent::getInstance()->logEvent("12", "12");
  EXPECT_EQ(runSeries(*PostUMSFirstDataService::getInstance()), 0);

  const auto sent = payloads();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(keysOf(sent[0]), (Keys{"dt", "first", "net", "pr"}));
  EXPECT_EQ(sent[0]["dt"], "first");
  EXPECT_EQ(sent[0]["first"], sent[0]["pr"][0]["i"]);
  EXPECT_EQ(keysOf(sent[0]["first"]),
            (Keys{"aid", "de", "im", "key", "la", "lo", "m", "mc", "p", "r", "s", "v", "vc"}));
  EXPECT_EQ(keysOf(sent[1]), (Keys{"dt", "net", "pr", "uid"}));
  EXPECT_EQ(sent[1]["dt"], "daily");
  EXPECT_EQ(sent[1]["uid"], "");
  EXPECT_EQ(sent[1]["pr"].size(), 1u);
  EXPECT_EQ(keysOf(sent[2]), (Keys{"data", "dt", "ev", "ex", "net", "pr", "sc", "share", "uid"}));
  EXPECT_EQ(sent[2]["dt"], "data");
  ASSERT_EQ(sent[2]["ev"].size(), 1u);
  EXPECT_EQ(sent[2]["ev"][0]["evid"], "12");

  for (const auto& request : server.requestsTo("/mobile.json")) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("User-Agent"), UserAgentProvider::getUserAgent());
    EXPECT_EQ(request.header("KX-UA"), UserAgentProvider::getUserAgent());
  }
}

TEST_F(StatisticsUpload, AFailedStepEndsTheSeriesWithItsCode) {
  struct Row {
    const char* name;
    std::vector<Reply> replies;
    std::int64_t code;
    std::size_t requests;
  };
  const Row rows[] = {
      {"daily 0 then normal 5", {Reply::json(reply(0)), Reply::json(reply(5))}, 5, 2},
      {"no reply to the daily step", {Reply::closed()}, UMSResultObject::kNoReply, 1},
      // A proxy's error page or an empty object is no success.
      {"a reply that is not JSON", {Reply::text("<html>bad gateway</html>", "text/html")}, -2049, 1},
      {"a reply without the code", {Reply::json(Value::object())}, -2049, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.clearRecords();
    server.route("POST", "/mobile.json", row.replies);
    KXUMSDataProvider::getInstance()->createNewData(kStartDate * 1000);
    EXPECT_EQ(runSeries(*PostUMSDailyDataService::getInstance()), row.code);
    ASSERT_TRUE(testing::settleNetwork());
    EXPECT_EQ(payloads().size(), row.requests);
  }
}

TEST_F(StatisticsUpload, AFirstStepWithoutReplySendsNothingMore) {
  server.route("POST", "/mobile.json", Reply::closed());
  KXUMSDataProvider::getInstance()->createNewData(kStartDate * 1000);
  EXPECT_EQ(runSeries(*PostUMSFirstDataService::getInstance()), UMSResultObject::kNoReply);
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(payloads().size(), 1u);
}

TEST_F(StatisticsUpload, AFailedLaunchUploadClearsNothing) {
  struct Row {
    const char* name;
    std::vector<Reply> replies;
  };
  const Row rows[] = {
      {"normal step refused", {Reply::json(reply(0)), Reply::json(reply(5))}},
      {"not JSON", {Reply::text("<html>bad gateway</html>", "text/html")}},
      {"an empty object", {Reply::json(Value::object())}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server.route("POST", "/mobile.json", row.replies);
    KXUMSAgent::getInstance()->logEvent("77", "77");
    KXUMSAgent::getInstance()->logSearch("abc", 3);
    auto agent = startLaterProcess();
    ASSERT_TRUE(waitForLaunchUpload(agent));
    EXPECT_EQ(storedEventIds(), (std::vector<std::string>{"77"}));
    EXPECT_EQ(stored("sc").size(), 1u);
    freshInstall();
  }
}

TEST_F(StatisticsUpload, RecordsLoggedWhileTheLastReplyIsDelayedSurviveTheSuccess) {
  Reply slow = Reply::json(reply(0));
  slow.delaySeconds = 0.5;
  server.route("POST", "/mobile.json", std::vector<Reply>{Reply::json(reply(0)), slow});
  auto early = KXUMSAgent::getInstance();
  early->logEvent("sent", "sent");
  early->logSearch("abc", 3);
  auto agent = startLaterProcess();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requests().size() >= 2; }, kWaitSeconds));
  ASSERT_FALSE(agent->canPostDaily()) << "the normal step's reply is still on its way";
  agent->logEvent("late", "late");
  agent->logSearch("abc", 5);
  ASSERT_TRUE(waitForLaunchUpload(agent));
  EXPECT_EQ(storedEventIds(), (std::vector<std::string>{"late"}));
  EXPECT_EQ(stored("sc"), Value::parse(R"([{"kw": "abc", "pos": [5]}])"));
  // The current run stays, with its pages, for a later upload.
  EXPECT_EQ(stored("pr").size(), 1u);
  EXPECT_EQ(stored("pr")[0]["s"], agent->startDate());
}

TEST_F(StatisticsUpload, ARealTimeEventGoesAloneAndFallsBackToTheBatch) {
  auto agent = startLaterProcess();
  ASSERT_TRUE(waitForLaunchUpload(agent));
  server.clearRecords();
  agent->logRealTimeEvent("4902", "4902");
  ASSERT_TRUE(server.waitForRequestCount(1, kWaitSeconds));
  ASSERT_TRUE(testing::settleNetwork());
  const auto sent = payloads();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(keysOf(sent[0]), (Keys{"data", "dt", "ev", "ex", "net", "pr", "sc", "share", "uid"}));
  ASSERT_EQ(sent[0]["ev"].size(), 1u);
  EXPECT_EQ(sent[0]["ev"][0]["evid"], "4902");
  EXPECT_EQ(sent[0]["sc"], Value::array());
  EXPECT_TRUE(storedEventIds().empty());

  // Failing, the event joins the stored ones with the time of its failure.
  // The server holds the connection a moment before it drops it, so the
  // failure comes after the clock has moved on.
  Reply dropped = Reply::closed();
  dropped.delaySeconds = 0.3;
  server.route("POST", "/mobile.json", dropped);
  agent->logRealTimeSearch("abc", 2, "4903", "4903");
  RunLoop::main().advance(5);
  ASSERT_TRUE(RunLoop::main().runUntil([] { return !storedEventIds().empty(); }, kWaitSeconds));
  const Value events = stored("ev");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["evid"], "4903");
  EXPECT_EQ(events[0]["evt"], static_cast<std::int64_t>(kStartDate + 5) * 1000);
  EXPECT_EQ(stored("sc"), Value::parse(R"([{"kw": "abc", "pos": [2]}])"));
}

}  // namespace
}  // namespace kelvo
