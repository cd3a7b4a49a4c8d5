#include "social/ShareCenter.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kelvo
