#include "platform/foundation/Calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/Exception.h"
#include "platform/foundation/TimeZone.h"

namespace kelvo {
namespace {

constexpr int kUtc8 = 8 * 3600;
// 2023-11-14 22:13:20 UTC, a Tuesday; 2023-11-15 06:13:20 (Wednesday) in UTC+8.
constexpr double kDate = 1700000000;

TEST(Calendar, WholeDaysCountMidnightsCrossedInTheZone) {
  struct Row {
    const char* name;
    double from;
    double to;
    int offset;
    long days;
  };
  const Row rows[] = {
      {"23:59 to 00:01 next day, UTC+8", 1700063940, 1700064060, kUtc8, 1},
      {"00:01 to 23:59 same day, UTC+8", 1699977660, 1700063940, kUtc8, 0},
      {"backwards over midnight", 1700064060, 1700063940, kUtc8, -1},
      // 15:59:59 and 16:00:00 UTC straddle midnight in UTC+8 but not in UTC.
      {"UTC+8 midnight seen in UTC+8", 1700063999, 1700064000, kUtc8, 1},
      {"UTC+8 midnight seen in UTC", 1700063999, 1700064000, 0, 0},
      {"across a leap february", 1703995200, 1709265600, kUtc8, 61},
      {"same instant", kDate, kDate, kUtc8, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Calendar::wholeDaysBetween(row.from, row.to, TimeZone::fixedOffset(row.offset)), row.days);
  }
}

TEST(Calendar, StartOfDayIsLocalMidnight) {
  EXPECT_EQ(Calendar::startOfDay(kDate, TimeZone::fixedOffset(kUtc8)), 1699977600);
  EXPECT_EQ(Calendar::startOfDay(kDate, TimeZone::utc()), 1699920000);
  EXPECT_EQ(Calendar::startOfDay(-1, TimeZone::utc()), -86400);
}

TEST(Calendar, ComponentsAreThoseOfTheZone) {
  auto east = Calendar::components(kDate, TimeZone::fixedOffset(kUtc8));
  EXPECT_EQ(east.year, 2023);
  EXPECT_EQ(east.month, 11);
  EXPECT_EQ(east.day, 15);
  EXPECT_EQ(east.hour, 6);
  EXPECT_EQ(east.minute, 13);
  EXPECT_EQ(east.second, 20);
  EXPECT_EQ(east.weekday, 4);  // Wednesday

  auto utc = Calendar::components(kDate, TimeZone::utc());
  EXPECT_EQ(utc.day, 14);
  EXPECT_EQ(utc.hour, 22);
  EXPECT_EQ(utc.weekday, 3);  // Tuesday
}

TEST(Calendar, DaylightSavingDaysStillCountOne) {
  ::setenv("TZ", "America/New_York", 1);
  // 2024-03-09 12:00 EST to 2024-03-11 12:00 EDT: 47 hours, two days.
  EXPECT_EQ(Calendar::wholeDaysBetween(1710003600, 1710172800, TimeZone::device()), 2);
  // 2024-03-10 15:00 EDT: its day began at 00:00 EST.
  EXPECT_EQ(Calendar::startOfDay(1710097200, TimeZone::device()), 1710046800);
}

TEST(TimeZone, OffsetsFromGmt) {
  EXPECT_EQ(TimeZone::fixedOffset(kUtc8).secondsFromGmt(kDate), kUtc8);
  EXPECT_EQ(TimeZone::utc().secondsFromGmt(kDate), 0);
  ::setenv("TZ", "Asia/Shanghai", 1);
  EXPECT_EQ(TimeZone::device().secondsFromGmt(kDate), kUtc8);
  EXPECT_THROW(TimeZone::fixedOffset(19 * 3600), Exception);
}

}  // namespace
}  // namespace kelvo
