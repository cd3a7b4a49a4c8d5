#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DemoRoutes.h"
#include "DemoSite.h"
#include "platform/foundation/Json.h"

namespace kelvo::demo::sitetest {
namespace {

// A hall question asked `minutesAgo` minutes before the store was filled.
Value question(const std::string& id, double minutesAgo) {
  return Value{{"id", id},      {"type", 1},        {"uId", "d1"},      {"uName", "小红"},
               {"content", id}, {"grade", 3},       {"course", 2},      {"answerNum", 0},
               {"awardPibbet", 0}, {"submitTimeMinutesAgo", minutesAgo}};
}

// The ids and the time texts of a hall reply, in its order.
std::vector<std::pair<std::string, std::string>> shown(const Answer& hall) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& item : hall.value()["qs"]) rows.emplace_back(item.value("id", ""), item.value("submitTimeString", ""));
  return rows;
}

TEST(QuestionRoutes, TheHallTellsEachQuestionsAgeCountedFromNow) {
  DemoSite site{Value{{"question",
                       {question("1", 40 * 24 * 60), question("2", 3 * 24 * 60 + 30), question("3", 125),
                        question("4", 17), question("5", 0.2)}}},
                addQuestionRoutes};
  const auto asked = site.post("/mobile/addWenTi.json", {{"content", "鸡兔同笼"}, {"grade", "3"}, {"course", "2"}});
  ASSERT_EQ(asked.code(), 0) << asked.body;
  const std::string askedId = asked.value().value("id", "");

  const auto rows = shown(site.get("/mobile/qs-down.json", {{"filters", "0-0"}, {"offset", "0"}, {"limit", "20"}}));
  ASSERT_EQ(rows.size(), 6u);
  // Newest first: the question asked now leads, the starting ones follow by age.
  EXPECT_EQ(rows[0], std::make_pair(askedId, std::string("刚刚")));
  EXPECT_EQ(rows[1], std::make_pair(std::string("5"), std::string("刚刚")));
  EXPECT_EQ(rows[2], std::make_pair(std::string("4"), std::string("17分钟前")));
  EXPECT_EQ(rows[3], std::make_pair(std::string("3"), std::string("2小时前")));
  EXPECT_EQ(rows[4], std::make_pair(std::string("2"), std::string("3天前")));
  // Past a month the day it was asked.
  EXPECT_EQ(rows[5].first, "1");
  EXPECT_TRUE(std::regex_match(rows[5].second, std::regex(R"(\d{4}-\d{2}-\d{2})"))) << rows[5].second;

  // The question's own page and its asker's list tell the same age.
  const auto detail = site.get("/mobile/wenTiSanheyi.json", {{"wenTiId", "4"}});
  EXPECT_EQ(detail.value()["wenTi"]["submitTimeString"], "17分钟前");
  const auto mine = site.get("/mobile/onesWenTi.json", {{"userIdString", "d1"}, {"offset", "1"}, {"limit", "1"}});
  EXPECT_EQ(mine.value()["wenTis"][0]["submitTimeString"], "17分钟前");
}

TEST(QuestionRoutes, TheStartingHallSpreadsItsQuestionsOverMinutesHoursAndDays) {
  DemoSite site{std::string(KELVO_DEMO_STARTING_DATA), addQuestionRoutes};
  const auto rows = shown(site.get("/mobile/qs-down.json", {{"filters", "0-0"}, {"offset", "0"}, {"limit", "20"}}));
  ASSERT_FALSE(rows.empty());
  std::set<std::string> units;
  std::set<std::string> texts;
  for (const auto& [id, text] : rows) {
    SCOPED_TRACE(id);
    ASSERT_FALSE(text.empty());
    texts.insert(text);
    for (const char* unit : {"分钟前", "小时前", "天前"}) {
      if (text.find(unit) != std::string::npos) units.insert(unit);
    }
  }
  EXPECT_EQ(units.size(), 3u);
  EXPECT_GE(texts.size(), rows.size() - 1) << "nearly every question has an age of its own";
}

}  // namespace
}  // namespace kelvo::demo::sitetest
