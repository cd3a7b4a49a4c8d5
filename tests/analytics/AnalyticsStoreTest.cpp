// The record stores: what each keeps under its key, what a payload reads of
// it (with the read-time repair), and what clearing leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalyticsOverLoopback.h"
#include "analytics/store/ClientDataService.h"
#include "analytics/store/EventService.h"
#include "analytics/store/PageViewService.h"
#include "analytics/store/SearchDataService.h"

namespace kelvo {
namespace {

using testing::AnalyticsOverLoopback;

constexpr std::int64_t kStartMs = static_cast<std::int64_t>(AnalyticsOverLoopback::kStartDate) * 1000;

// Puts `runs` in the page store, whose current run starts at kStartMs.
void storeRuns(const Value& runs) {
  auto pages = PageViewService::getInstance();
  pages->initPageViewArray(kStartMs);
  UMSDataService::runOnStoreQueue([&] { UMSDataService::saveDataArray(runs, "pr"); });
}

Value run(std::int64_t start) { return Value{{"s", start}, {"e", start}, {"du", 0}, {"i", Value::object()}, {"ps", Value::array()}}; }

std::vector<std::int64_t> startsOf(const Value& runs) {
  std::vector<std::int64_t> starts;
  for (const auto& record : runs) starts.push_back(record["s"].get<std::int64_t>());
  return starts;
}

using AnalyticsStore = AnalyticsOverLoopback;

TEST_F(AnalyticsStore, AKeywordKeepsEveryPositionInOneRecord) {
  auto agent = KXUMSAgent::getInstance();
  agent->logSearch("abc", 3);
  agent->logSearch("abc", 5);
  agent->logSearch("xyz", 1);
  EXPECT_EQ(stored("sc"), Value::parse(R"([{"kw": "abc", "pos": [3, 5]}, {"kw": "xyz", "pos": [1]}])"));
}

TEST_F(AnalyticsStore, APageEndClosesItsLatestVisitOfTheCurrentRunOnly) {
  auto pages = PageViewService::getInstance();
  pages->initPageViewArray(kStartMs);
  pages->pageViewStart("提问");
  RunLoop::main().advance(2);
  pages->pageViewStart("提问");
  RunLoop::main().advance(3);
  EXPECT_EQ(pages->pageViewEnd("提问"), 3000);
  // Never started in this run: nothing changes and no duration comes back.
  EXPECT_EQ(pages->pageViewEnd("搜索结果"), std::nullopt);
  const Value runs = stored("pr");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["ps"], Value::parse(R"([{"n": "提问", "t": 1700000000000, "d": 0},
                                             {"n": "提问", "t": 1700000002000, "d": 3000}])"));
}

TEST_F(AnalyticsStore, APayloadHoldsTheRunsBeforeTheCurrentOne) {
  const std::int64_t a = kStartMs - 50000;
  const std::int64_t b = kStartMs - 20000;
  struct Row {
    const char* name;
    Value stored;
    std::vector<std::int64_t> sent;
  };
  const Row rows[] = {
      {"finished runs before the current one", Value::array({run(a), run(b), run(kStartMs)}), {a, b}},
      {"the current run alone", Value::array({run(kStartMs)}), {kStartMs}},
      // A fresh record made now (the clock stands at the start).
      {"no run at all", Value::array(), {kStartMs}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    storeRuns(row.stored);
    const Value sent = PageViewService::getInstance()->getPostData();
    EXPECT_EQ(startsOf(sent), row.sent);
    for (const auto& record : sent) EXPECT_TRUE(record.contains("i") && record.contains("ps"));
  }
}

TEST_F(AnalyticsStore, ClearingKeepsOnlyTheCurrentRunWithItsPages) {
  const std::int64_t a = kStartMs - 50000;
  const std::int64_t b = kStartMs - 20000;
  struct Row {
    const char* name;
    Value stored;
    std::vector<std::int64_t> kept;
  };
  const Row rows[] = {
      {"a finished run and the current one", Value::array({run(a), run(kStartMs)}), {kStartMs}},
      {"a single run stays, whichever it is", Value::array({run(a)}), {a}},
      {"two runs of other starts", Value::array({run(a), run(b)}), {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    storeRuns(row.stored);
    PageViewService::getInstance()->cleanData();
    EXPECT_EQ(startsOf(stored("pr")), row.kept);
  }
}

TEST_F(AnalyticsStore, AMissingDurationGoesOutAsOneAndStaysMissing) {
  const Value old = Value::parse(R"([{"evid": "7", "evla": "7", "evt": 5}])");
  UMSDataService::runOnStoreQueue([&] { UMSDataService::saveDataArray(old, "ev"); });
  const Value sent = EventService::getInstance()->getPostData();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["evd"], 1);
  EXPECT_EQ(sent[0]["evt"], 5);
  EXPECT_EQ(stored("ev"), old);
}

TEST_F(AnalyticsStore, ThousandEventsOfOneTurnSaveTheArrayOnce) {
  auto agent = KXUMSAgent::getInstance();
  const auto savesBefore = UMSDataService::savesForTesting("ev");
  for (int i = 0; i < 1000; ++i) agent->logEvent(std::to_string(i), "label");
  RunLoop::main().drain();
  const Value events = stored("ev");
  EXPECT_EQ(UMSDataService::savesForTesting("ev"), savesBefore + 1);
  ASSERT_EQ(events.size(), 1000u);
  EXPECT_EQ(events[999], (Value{{"evid", "999"}, {"evla", "label"}, {"evt", kStartMs}, {"evd", 1}}));
}

TEST_F(AnalyticsStore, ALocationFixReachesDefaultsAndTheLastRun) {
  auto pages = PageViewService::getInstance();
  pages->initPageViewArray(kStartMs);
  EXPECT_EQ(stored("pr")[0]["i"]["lo"], "");
  pages->updateLocationInfo(PageViewService::Location{39.9, 116.4});
  EXPECT_EQ(UserDefaults::standardUserDefaults()->stringForKey("lo"), "116.400000");
  EXPECT_EQ(stored("pr")[0]["i"]["la"], "39.900000");
  // Every later client record carries it.
  EXPECT_EQ(ClientDataService::getInstance()->createClientData()["lo"], "116.400000");
}

}  // namespace
}  // namespace kelvo
