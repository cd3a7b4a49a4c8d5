#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DemoRecords.h"
#include "DemoRoutes.h"
#include "DemoSite.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo::sitetest {
namespace {

constexpr int kDay = 24 * 60;

// Four articles over three days (two today), in two categories, and one
// comment under the first.
Value dailyData() {
  const auto article = [](int id, const char* title, int minutesAgo, int category) {
    return Value{{"id", id}, {"title", title}, {"publishTimeMinutesAgo", minutesAgo}, {"cateId", category},
                 {"cateName", category == 1 ? "自然奇趣" : "生活小事"}, {"imgUrl", "${baseUrl}/demo/daily/1.png"},
                 {"parts", {std::string(title) + "的第一段", "第二段 <b>&"}}, {"zanNum", 5}, {"tucaoNum", 1}};
  };
  return Value{{"user", {{{"id", "20817"}, {"uName", "小明"}}, {{"id", "a"}, {"uName", "小红"}}}},
               {"article", {article(501, "清晨", 1, 1), article(502, "读书", 2, 3), article(503, "落叶", kDay + 1, 1),
                            article(504, "牛奶", 3 * kDay + 1, 3)}},
               {"dailyComment", {{{"id", 9001}, {"articleId", 502}, {"content", "写得好"}, {"userId", "a"},
                                  {"subTimeMinutesAgo", 10}, {"zanNum", 2}, {"zanBy", Value::array()}}}}};
}

std::vector<long long> paperIds(const Value& days) {
  std::vector<long long> found;
  for (const auto& day : days) {
    for (const auto& paper : day["date2DailyPapers"]) found.push_back(paper["id"].get<long long>());
  }
  return found;
}

class DailyRoutes : public ::testing::Test {
 protected:
  DemoSite site{dailyData(), addDailyRoutes};
};

TEST_F(DailyRoutes, TheFeedGivesTheDaysAskedForNewestFirst) {
  const auto all = site.get("/mobile/browseDailyPapers.json", {{"dateOffset", "0"}, {"dateLimit", "10"}});
  ASSERT_EQ(all.code(), 0);
  const auto days = all.value()["dailyPapers"].size();
  // Three days, whatever the hour: the two newest stay on today even just
  // after midnight.
  ASSERT_EQ(days, 3u);
  EXPECT_EQ(paperIds(all.value()["dailyPapers"]), (std::vector<long long>{501, 502, 503, 504}));
  EXPECT_TRUE(all.value()["dailyPapers"][0]["date"]["weekStr"].get<std::string>().starts_with("星期"));
  const auto later = site.get("/mobile/browseDailyPapers.json",
                              {{"dateOffset", std::to_string(days - 1)}, {"dateLimit", "2"}});
  EXPECT_EQ(paperIds(later.value()["dailyPapers"]), (std::vector<long long>{504}));
  const auto past = site.get("/mobile/browseDailyPapers.json", {{"dateOffset", "9"}, {"dateLimit", "2"}});
  EXPECT_TRUE(past.value()["dailyPapers"].empty());
}

TEST_F(DailyRoutes, EachArticleIsItselfByItsId) {
  struct Row {
    const char* id;
    const char* title;
    long long previous;  // 0: none
    long long next;
    long long category;
  } rows[] = {{"501", "清晨", 0, 502, 1}, {"503", "落叶", 502, 504, 1}, {"504", "牛奶", 503, 0, 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    const auto details = site.get("/mobile/getDailyPaperDetailExtInfo.json", {{"dailyPaperId", row.id}});
    ASSERT_EQ(details.code(), 0);
    const Value& value = details.value();
    EXPECT_EQ(value["title"], row.title);
    EXPECT_EQ(value.value("preId", 0LL), row.previous);
    EXPECT_EQ(value.value("nextId", 0LL), row.next);
    EXPECT_EQ(value["cateId"], row.category);
    // The native screen's page and the cached web page's data.
    const std::string link = value["linkUrl"].get<std::string>();
    ASSERT_EQ(link.rfind(site.context().baseUrl, 0), 0u) << link;
    const auto page = site.get(link.substr(site.context().baseUrl.size()));
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find(std::string("<h1>") + row.title + "</h1>"), std::string::npos);
    EXPECT_NE(page.body.find("kx://cmd=goDailyPaper#_#cateId=" + std::to_string(row.category)), std::string::npos);
    const auto web = site.get("/mbweb/daily/article.json", {{"dailyId", row.id}});
    EXPECT_EQ(web.value()["title"], row.title);
    EXPECT_EQ(web.value()["parts"][0], std::string(row.title) + "的第一段");
  }
  // The page writes the article's text as text.
  EXPECT_NE(site.get("/demo/daily/article-501.html").body.find("第二段 &lt;b&gt;&amp;"), std::string::npos);
  EXPECT_NE(site.get("/mobile/getDailyPaperDetailExtInfo.json", {{"dailyPaperId", "999"}}).code(), 0);
  EXPECT_EQ(site.get("/demo/daily/article-999.html").status, 404);
}

TEST_F(DailyRoutes, ACategoryListsItsOwnArticlesNewestFirst) {
  const auto nature = site.get("/mobile/dprecmm.json", {{"cateId", "1"}, {"offset", "0"}, {"limit", "10"}});
  ASSERT_EQ(nature.code(), 0);
  std::vector<long long> found;
  for (const auto& paper : nature.value()["dailyPapers"]) found.push_back(paper["id"].get<long long>());
  EXPECT_EQ(found, (std::vector<long long>{501, 503}));
  const auto page = site.get("/mobile/dprecmm.json", {{"cateId", "1"}, {"offset", "1"}, {"limit", "10"}});
  EXPECT_EQ(page.value()["dailyPapers"].size(), 1u);
}

TEST_F(DailyRoutes, ACommentIsUnderItsArticleFirstAndCounted) {
  const auto posted = site.post("/mobile/addDpPingLun.json", {{"articleId", "502"}, {"content", "我也想早起"}});
  ASSERT_EQ(posted.code(), 0) << posted.body;
  const auto list = site.get("/mobile/getDpPingLun.json", {{"articleId", "502"}, {"offset", "0"}, {"limit", "10"}});
  const Value& comments = list.value()["dailyPaperPingLuns"];
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments[0]["id"], posted.value()["Id"]);
  EXPECT_EQ(comments[0]["content"], "我也想早起");
  EXPECT_EQ(comments[0]["userName"], "小明");
  EXPECT_EQ(comments[0]["submitTimeString"], "刚刚");
  EXPECT_EQ(comments[1]["userName"], "小红");
  EXPECT_EQ(site.get("/mobile/getDailyPaperDetailExtInfo.json", {{"dailyPaperId", "502"}}).value()["pinglunNum"], 2);
  EXPECT_TRUE(site.get("/mobile/getDpPingLun.json", {{"articleId", "501"}}).value()["dailyPaperPingLuns"].empty());
  EXPECT_NE(site.post("/mobile/addDpPingLun.json", {{"articleId", "502"}, {"content", "  "}}).code(), 0);
  EXPECT_NE(site.post("/mobile/addDpPingLun.json", {{"articleId", "999"}, {"content", "x"}}).code(), 0);
}

TEST_F(DailyRoutes, ACommentIsPraisedOnce) {
  const Params praise{{"articleId", "502"}, {"dpPingLunId", "9001"}};
  EXPECT_EQ(site.get("/mobile/doZan2DpPingLun.json", praise).code(), 0);
  EXPECT_NE(site.get("/mobile/doZan2DpPingLun.json", praise).code(), 0);
  const Value comment = site.get("/mobile/getDpPingLun.json", {{"articleId", "502"}}).value()["dailyPaperPingLuns"][0];
  EXPECT_EQ(comment["zanNum"], 3);
  EXPECT_EQ(comment["hasZan"], 1);
}

// Each user holds at most one reaction to an article, a praise or a spit,
// and may switch it; the counts are of the users' reactions (article 501
// starts at 5 praises and 1 spit). Without a session nothing counts.
TEST_F(DailyRoutes, EachUserPraisesOrSpitsAnArticleOnceAndMaySwitch) {
  const std::string me = site.demoSession();
  const std::string her = site.sessionOf("a");
  struct Row {
    const char* name;
    const char* path;
    std::string cookie;
    const char* refusal;  // nullptr: taken
    long long praises;
    long long spits;
  } rows[] = {
      {"my praise", "/mobile/dailyPaperDoZan.json", me, nullptr, 6, 1},
      {"my praise again", "/mobile/dailyPaperDoZan.json", me, "你已经点过赞了", 6, 1},
      {"her praise", "/mobile/dailyPaperDoZan.json", her, nullptr, 7, 1},
      {"my spit in place of my praise", "/mobile/dailyPaperDoTuCao.json", me, nullptr, 6, 2},
      {"my spit again", "/mobile/dailyPaperDoTuCao.json", me, "你已经吐槽过了", 6, 2},
      {"my praise back", "/mobile/dailyPaperDoZan.json", me, nullptr, 7, 1},
      {"a praise without a session", "/mobile/dailyPaperDoZan.json", "", "请先登录", 7, 1},
      {"a spit without a session", "/mobile/dailyPaperDoTuCao.json", "", "请先登录", 7, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto reply = site.getWithCookie(row.path, {{"dailyPaperId", "501"}}, row.cookie);
    if (row.refusal) {
      EXPECT_EQ(reply.code(), kRefusedCode) << reply.body;
      EXPECT_EQ(reply.json["result"]["resultCode"]["detail"], row.refusal);
    } else {
      EXPECT_EQ(reply.code(), 0) << reply.body;
    }
    const Value details = site.get("/mobile/getDailyPaperDetailExtInfo.json", {{"dailyPaperId", "501"}}).value();
    EXPECT_EQ(details["zanNum"], row.praises);
    EXPECT_EQ(details["tucaoNum"], row.spits);
  }
  EXPECT_NE(site.get("/mobile/dailyPaperDoZan.json", {{"dailyPaperId", "999"}}).code(), 0);
}

// The starting articles fall on the days their minutes name at every hour:
// early in China's morning, an article of an hour ago still belongs to
// today, so the feed's days, and the pages a road pulls up, do not change
// with the time a run starts.
TEST(StartingArticleTime, KeepsEachArticleOnItsDayAndInItsOrderAtEveryHour) {
  constexpr std::int64_t kHourMillis = 3600 * 1000;
  constexpr std::int64_t kChinaOffset = 8 * kHourMillis;
  // 2026-12-15 00:00 in China.
  constexpr std::int64_t kChinaMidnight = 1797264000000;
  const auto chinaDayNumber = [](std::int64_t millis) { return (millis + kChinaOffset) / (24 * kHourMillis); };
  const double minutes[] = {0, 60, 120, kDay, kDay + 60, kDay + 120, 2 * kDay, 2 * kDay + 60, 3 * kDay + 120};
  for (const double hour : {0.25, 1.0, 1.99, 2.5, 12.0, 23.99}) {
    SCOPED_TRACE(hour);
    const std::int64_t now = kChinaMidnight + static_cast<std::int64_t>(hour * kHourMillis);
    std::int64_t newer = now + 1;
    for (const double ago : minutes) {
      SCOPED_TRACE(ago);
      const std::int64_t then = startingArticleTime(ago, now);
      EXPECT_EQ(chinaDayNumber(then), chinaDayNumber(now) - static_cast<std::int64_t>(ago / kDay));
      EXPECT_LT(then, newer) << "older than the one before";
      newer = then;
    }
  }
  // Later in the day, an article is its minutes before now, to the minute.
  const std::int64_t noon = kChinaMidnight + 12 * kHourMillis;
  EXPECT_EQ(startingArticleTime(120, noon), noon - 2 * kHourMillis);
  EXPECT_EQ(startingArticleTime(kDay + 60, noon), noon - 25 * kHourMillis);
}

}  // namespace
}  // namespace kelvo::demo::sitetest
