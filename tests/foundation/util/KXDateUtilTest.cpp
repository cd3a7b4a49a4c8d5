#include "foundation/util/KXDateUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace kelvo {
namespace {
namespace kx_date_util_test {

constexpr double kHour = 3600;
constexpr double kDay = 86400;
// 2024-03-10 00:00 in UTC+8.
constexpr double kMidnightShanghai = 1710000000;

TEST(KXDateUtil, WholeDaysCountCompleteDaysNotMidnights) {
  ::setenv("TZ", "Asia/Shanghai", 1);
  installManualClock(kMidnightShanghai + 1 * kHour);  // 2024-03-10 01:00
  struct Row {
    const char* name;
    std::optional<double> date;
    std::int64_t days;
  };
  const Row rows[] = {
      {"no date", std::nullopt, 0},
      {"an hour ago", kMidnightShanghai, 0},
      {"yesterday 23:00, across one midnight", kMidnightShanghai - 1 * kHour, 0},
      {"yesterday 01:30, 23.5 hours ago", kMidnightShanghai - kDay + 1.5 * kHour, 0},
      {"yesterday 00:30, 24.5 hours ago", kMidnightShanghai - kDay + 0.5 * kHour, 1},
      {"three days ago at this time", kMidnightShanghai - 3 * kDay + 1 * kHour, 3},
      {"tomorrow 00:30, 23.5 hours ahead", kMidnightShanghai + kDay + 0.5 * kHour, 0},
      {"tomorrow 02:00, 25 hours ahead", kMidnightShanghai + kDay + 2 * kHour, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(KXDateUtil::getDaysFromDate(row.date), row.days);
  }
}

TEST(KXDateUtil, TodayIsThePhonesMidnight) {
  installManualClock(kMidnightShanghai + 1 * kHour);  // 2024-03-09 17:00 UTC
  ::setenv("TZ", "Asia/Shanghai", 1);
  EXPECT_EQ(KXDateUtil::getTodayDate(), kMidnightShanghai);
  EXPECT_EQ(KXDateUtil::getTodayTimeString(), "03月10日");
  ::setenv("TZ", "UTC", 1);
  EXPECT_EQ(KXDateUtil::getTodayDate(), kMidnightShanghai - 16 * kHour) << "2024-03-09 00:00 UTC";
  EXPECT_EQ(KXDateUtil::getTodayTimeString(), "03月09日");

  ::setenv("TZ", "Asia/Shanghai", 1);
  RunLoop::main().advance(23 * kHour - 1);  // 23:59:59
  EXPECT_EQ(KXDateUtil::getTodayTimeString(), "03月10日");
  RunLoop::main().advance(1);
  EXPECT_EQ(KXDateUtil::getTodayTimeString(), "03月11日");
  EXPECT_EQ(KXDateUtil::getTodayDate(), kMidnightShanghai + kDay);

  // Havana's clocks went from 00:00 straight to 01:00 on 2024-03-10: that
  // day has no midnight. The next day has one.
  ::setenv("TZ", "America/Havana", 1);
  auto clock = installManualClock(1710086400);  // 2024-03-10 12:00 in Havana
  EXPECT_EQ(KXDateUtil::getTodayDate(), std::nullopt);
  clock->setDate(1710086400 + kDay);
  EXPECT_EQ(KXDateUtil::getTodayDate(), 1710086400 + kDay - 12 * kHour);
  ::setenv("TZ", "Asia/Shanghai", 1);
}

TEST(KXDateUtil, MillisecondTextsTurnAtThePhonesMidnight) {
  struct Row {
    const char* name;
    const char* zone;
    std::int64_t milliseconds;
    const char* text;
  };
  const Row rows[] = {
      {"last millisecond of 03-09 in UTC+8", "Asia/Shanghai", 1709999999999, "03月09日"},
      {"first millisecond of 03-10 in UTC+8", "Asia/Shanghai", 1710000000000, "03月10日"},
      {"the same moment in UTC is still 03-09", "UTC", 1710000000000, "03月09日"},
      {"new year's eve in UTC", "UTC", 1704067199000, "12月31日"},
      {"1970", "UTC", 0, "01月01日"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ::setenv("TZ", row.zone, 1);
    EXPECT_EQ(KXDateUtil::getTimeStringFromLongValue(row.milliseconds), row.text);
  }
}

}  // namespace kx_date_util_test
}  // namespace
}  // namespace kelvo
