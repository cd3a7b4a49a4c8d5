#include "social/ShareCenter.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/util/KXDateUtil.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {

TEST(ShareCenter, CountsTodaysQuestionsAndStartsAgainOnANewDay) {
  auto center = ShareCenter::getInstance();
  auto defaults = UserDefaults::standardUserDefaults();
  // The day numbers count from the first day the hub ran.
  ASSERT_TRUE(defaults->hasObjectForKey(ShareCenter::kFirstShareDateKey));
  const std::int64_t today = KXDateUtil::getDaysFromDate(defaults->doubleForKey(ShareCenter::kFirstShareDateKey));

  defaults->setObject(Value{{"Days", today + 3}, {"TodayTimes", 4}}, ShareCenter::kShareQuestionsKey);
  EXPECT_EQ(center->getTodayAskTimes(), 0);
  center->askSuccess();
  EXPECT_EQ(defaults->objectForKey(ShareCenter::kShareQuestionsKey), (Value{{"Days", today}, {"TodayTimes", 1}}));
  center->askSuccess();
  center->askSuccess();
  EXPECT_EQ(center->getTodayAskTimes(), 3);
}

TEST(ShareCenter, AskingClosesAtTheFourthQuestionOfADayUnlessSharedToday) {
  auto center = ShareCenter::getInstance();
  auto defaults = UserDefaults::standardUserDefaults();
  const std::int64_t today = KXDateUtil::getDaysFromDate(defaults->doubleForKey(ShareCenter::kFirstShareDateKey));
  struct Row {
    const char* name;
    std::int64_t asked;
    Value sharedDay;  // null: nothing stored
    bool shared;
    bool open;
  };
  const std::vector<Row> rows = {
      {"three asked", 3, nullptr, false, true},
      {"four asked", 4, nullptr, false, false},
      {"five asked", 5, nullptr, false, true},
      {"four asked, shared today", 4, today, true, true},
      {"four asked, shared yesterday", 4, today - 1, false, false},
      {"four asked, a day that is no number", 4, "today", false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    defaults->setObject(Value{{"Days", today}, {"TodayTimes", row.asked}}, ShareCenter::kShareQuestionsKey);
    if (row.sharedDay.is_null()) {
      defaults->removeObjectForKey(ShareCenter::kOtherShareDateKey);
    } else {
      defaults->setObject(row.sharedDay, ShareCenter::kOtherShareDateKey);
    }
    EXPECT_EQ(center->getIsTodayShared(), row.shared);
    EXPECT_EQ(center->getIsQuestionOpen(), row.open);
  }
}

}  // namespace
}  // namespace kelvo
