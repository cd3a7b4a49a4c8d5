#include "account/manager/DailyMarkManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {

constexpr double kDay = 86400;
constexpr double kHour = 3600;
// 2023-11-15 06:13:20 in Shanghai (UTC+8); its local midnight is 1699977600.
constexpr double kStart = 1.7e9;
constexpr double kLocalMidnight = 1699977600;

class DailyMarkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "Asia/Shanghai", 1);
    clock_ = installManualClock(kStart);
    manager_ = DailyMarkManager::sharedManager();
    manager_->initData();
  }

  std::shared_ptr<ManualClock> clock_;
  std::shared_ptr<DailyMarkManager> manager_;
};

TEST_F(DailyMarkManagerTest, TheDayOriginIsTodaysLocalMidnightWrittenOnce) {
  ASSERT_TRUE(manager_->firstDate().has_value());
  EXPECT_DOUBLE_EQ(*manager_->firstDate(), kLocalMidnight);
  const Value stored = UserDefaults::standardUserDefaults()->objectForKey("FirstFindingDate");
  ASSERT_TRUE(PropertyList::isDate(stored));
  EXPECT_DOUBLE_EQ(PropertyList::dateSeconds(stored), kLocalMidnight);

  RunLoop::main().advance(3 * kDay);
  manager_->initData();
  EXPECT_DOUBLE_EQ(*manager_->firstDate(), kLocalMidnight);
}

TEST_F(DailyMarkManagerTest, AClearedMarkHidesUntilTheNextLocalDay) {
  for (int type = 1; type <= 5; ++type) EXPECT_TRUE(manager_->getMarkStateWithType(type)) << type;

  manager_->setMarkStateWithType(DailyMarkManager::kMarkDaily);
  EXPECT_FALSE(manager_->getMarkStateWithType(DailyMarkManager::kMarkDaily));
  EXPECT_TRUE(manager_->getMarkStateWithType(DailyMarkManager::kMarkPractice));

  RunLoop::main().advance(17 * kHour);  // 23:13 the same local day
  EXPECT_FALSE(manager_->getMarkStateWithType(DailyMarkManager::kMarkDaily));
  RunLoop::main().advance(kHour);  // 00:13 the next day
  EXPECT_TRUE(manager_->getMarkStateWithType(DailyMarkManager::kMarkDaily));
}

TEST_F(DailyMarkManagerTest, AClockMovedBackKeepsTheMarkHiddenUntilTheStoredDayHasPassed) {
  RunLoop::main().advance(2 * kDay);
  manager_->setMarkStateWithType(DailyMarkManager::kMarkTabPage3);

  clock_->setDate(kStart + kDay);  // the user sets the date one day back
  EXPECT_FALSE(manager_->getMarkStateWithType(DailyMarkManager::kMarkTabPage3));
  RunLoop::main().advance(kDay);  // the day it was cleared on, again
  EXPECT_FALSE(manager_->getMarkStateWithType(DailyMarkManager::kMarkTabPage3));
  RunLoop::main().advance(kDay);
  EXPECT_TRUE(manager_->getMarkStateWithType(DailyMarkManager::kMarkTabPage3));
}

TEST_F(DailyMarkManagerTest, TheBlurCheckCounterStartsFromZeroEachDay) {
  EXPECT_EQ(manager_->getDailyBlurVerifyFailedTimes(), 0);
  manager_->setDailyBlurVerifyFailedTimes(2);
  EXPECT_EQ(manager_->getDailyBlurVerifyFailedTimes(), 2);
  // The counter does not disturb the marks kept beside it.
  manager_->setMarkStateWithType(DailyMarkManager::kMarkUserTasks);
  EXPECT_EQ(manager_->getDailyBlurVerifyFailedTimes(), 2);

  RunLoop::main().advance(kDay);
  EXPECT_EQ(manager_->getDailyBlurVerifyFailedTimes(), 0);
  EXPECT_TRUE(manager_->getMarkStateWithType(DailyMarkManager::kMarkUserTasks));
}

TEST_F(DailyMarkManagerTest, DamagedMarkDataShowsTheMarksAndIsReplacedOnTheNextClear) {
  struct Row {
    const char* name;
    Value markData;
  };
  const Row rows[] = {
      {"not a dictionary", Value("garbage")},
      {"entries of the wrong kind", Value{{"1", "yesterday"}, {"6", Value::array({1, 2})}}},
      {"a counter without its day", Value{{"6", Value{{"counter", 5}}}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UserDefaults::standardUserDefaults()->setObject(row.markData, "MarkData");
    EXPECT_TRUE(manager_->getMarkStateWithType(DailyMarkManager::kMarkDaily));
    EXPECT_EQ(manager_->getDailyBlurVerifyFailedTimes(), 0);

    manager_->setMarkStateWithType(DailyMarkManager::kMarkDaily);
    EXPECT_FALSE(manager_->getMarkStateWithType(DailyMarkManager::kMarkDaily));
  }
}

TEST_F(DailyMarkManagerTest, ComingBackToTheForegroundAsksTheMarksToBeReadAgain) {
  int updates = 0;
  auto center = NotificationCenter::defaultCenter();
  center->addObserver(DailyMarkManager::kUpdateMarkNotification, nullptr, [&](const Notification& n) {
    EXPECT_EQ(n.sender, nullptr);
    EXPECT_TRUE(n.userInfo().is_null());
    ++updates;
  });
  manager_->initData();  // a second call does not observe twice
  center->post(UIApplicationWillEnterForegroundNotification);
  EXPECT_EQ(updates, 1);
}

}  // namespace
}  // namespace kelvo
