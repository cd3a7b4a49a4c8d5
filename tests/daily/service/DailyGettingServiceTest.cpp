/*
 * Checks DailyGettingService's callback calls against the loopback server from the QaOverLoopback
 * fixture. Each test routes a JSON reply to a path and starts a request with an owner object and a
 * lambda. It then waits on a flag the lambda sets, and compares what the lambda got and what the
 * server recorded. The detail call passes the reply's value on only for code 0 with a dictionary
 * value. The recommended list becomes paper objects, and a failed list gives no list but the
 * server's code.
 */
#include "daily/service/DailyGettingService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "capture/model/PhotoSource.h"
#include "daily/model/DailyPaper.h"
#include "foundation/service/ServiceResultObject.h"
#include "qa/service/QaOverLoopback.h"

namespace kelvo {
namespace {

using GettingOverLoopback = testing::QaOverLoopback;

TEST_F(GettingOverLoopback, DetailIsTheValueDictionaryOnSuccessOnly) {
  struct Row {
    const char* name;
    Value reply;
    std::optional<Value> detail;
  };
  // The first row is a normal success envelope. The second is built by hand with code 0 but a
  // number as its value. The third carries code 3001. Only the first should yield a detail.
  const Row rows[] = {
      {"a record", envelope(0, {{"zanNum", 3}, {"cateName", "趣闻"}}),
       Value{{"zanNum", 3}, {"cateName", "趣闻"}}},
      {"not a dictionary", {{"result", {{"resultCode", {{"code", 0}}}, {"value", 5}}}}, std::nullopt},
      {"a failure", envelope(3001, {{"zanNum", 3}}), std::nullopt},
  };
  auto service = DailyGettingService::getInstance();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The route is replaced on each round, so each request is answered with its own row's reply.
    server.route("GET", "/mobile/getDailyPaperDetailExtInfo.json", testing::Reply::json(row.reply));
    // Each round passes a fresh owner object, kept in scope until the callback has run and the
    // round ends.
    auto owner = std::make_shared<int>(0);
    bool done = false;
    std::optional<Value> got;
    service->startGetDailyPaperDetail(12, owner, [&](const std::optional<Value>& detail, const auto&) {
      got = detail;
      done = true;
    });
    // The callback may run after the start call returns, so got is read only once done is set.
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(got, row.detail);
    // Records are not cleared between rows, so back() picks the request this row just sent.
    EXPECT_EQ(server.requestsTo("/mobile/getDailyPaperDetailExtInfo.json").back().queryParam("dailyPaperId"), "12");
  }
}

TEST_F(GettingOverLoopback, RecommendedListMapsPapersOfTheCategoryAskedFor) {
  // The first paper has every field and an HTML-escaped title. The second has no imageUrls, to
  // show a paper without an image.
  const Value reply = envelope(
      0, {{"dailyPapers",
           {{{"id", 7}, {"title", "&quot;月亮&quot;"}, {"linkUrl", "http://site/7"},
             {"imageUrls", {"http://img/7a.jpg", "http://img/7b.jpg"}}, {"publishTime", 1700000000000LL},
             {"zanNum", 9}, {"tucaoNum", 1}},
            {{"id", 8}, {"title", "无图"}, {"linkUrl", "http://site/8"}, {"publishTime", 1700000001500LL}}}}});
  server.route("GET", "/mobile/dprecmm.json", testing::Reply::json(reply));
  auto owner = std::make_shared<int>(0);
  std::optional<DailyGettingService::Papers> papers;
  bool done = false;
  DailyGettingService::getInstance()->startGetRecommendDailyPaperItems(
      40, 10, 10, owner, [&](const auto& got, const auto&) {
        papers = got;
        done = true;
      });
  ASSERT_TRUE(waitFor([&] { return done; }));
  const auto sent = server.requestsTo("/mobile/dprecmm.json").back();
  // The first three arguments, 40, 10 and 10, come back as cateId, offset and limit.
  EXPECT_EQ(sent.queryParam("cateId"), "40");
  EXPECT_EQ(sent.queryParam("offset"), "10");
  EXPECT_EQ(sent.queryParam("limit"), "10");
  ASSERT_TRUE(papers);
  ASSERT_EQ(papers->size(), 2u);
  const auto& first = *(*papers)[0];
  EXPECT_EQ(first.dailyID, 7);
  // The reply carries no category, so cateID is the 40 the request asked for.
  EXPECT_EQ(first.cateID, 40);
  // HTML entities in the title are decoded, so the escaped quotes turn into plain quote marks.
  EXPECT_EQ(first.title, "\"月亮\"");
  EXPECT_EQ(first.linkURL, "http://site/7");
  ASSERT_TRUE(first.image);
  // Of the two image URLs, the first one becomes the paper's image.
  EXPECT_EQ(first.image->netURL(), "http://img/7a.jpg");
  // publishTime is in milliseconds and becomes seconds: 1700000000000 gives 1700000000.0, and
  // 1700000001500 gives 1700000001.5 below.
  EXPECT_DOUBLE_EQ(first.time, 1700000000.0);
  EXPECT_EQ(first.praiseNum, 9);
  EXPECT_EQ(first.spitNum, 1);
  // A paper without imageUrls is still kept, with a null image.
  EXPECT_EQ((*papers)[1]->image, nullptr);
  EXPECT_DOUBLE_EQ((*papers)[1]->time, 1700000001.5);
}

TEST_F(GettingOverLoopback, AFailedRecommendedListGivesNothing) {
  server.route("GET", "/mobile/dprecmm.json", testing::Reply::json(envelope(3001)));
  auto owner = std::make_shared<int>(0);
  bool done = false;
  // papers starts as a non-empty optional, so the check below proves the callback really set it to
  // nullopt.
  std::optional<DailyGettingService::Papers> papers = DailyGettingService::Papers{};
  std::int64_t code = 0;
  DailyGettingService::getInstance()->startGetRecommendDailyPaperItems(
      40, 0, 10, owner, [&](const auto& got, const std::shared_ptr<ServiceResultObject>& result) {
        papers = got;
        // The failure's result object carries the server's code, 3001 here.
        code = result->code;
        done = true;
      });
  ASSERT_TRUE(waitFor([&] { return done; }));
  EXPECT_EQ(papers, std::nullopt);
  EXPECT_EQ(code, 3001);
}

}  // namespace
}  // namespace kelvo
