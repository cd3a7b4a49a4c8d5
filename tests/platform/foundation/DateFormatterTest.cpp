/*
 * Checks that DateFormatter turns seconds since 1970 into text for a pattern and a fixed-offset,
 * UTC or device zone, and parses that text back. Each row of the first table formats one date and
 * expects exact text, then parses that text and compares the result within a tolerance. A second
 * table feeds text that breaks its pattern and expects nullopt. The device-zone test sets TZ
 * before it builds its formatters, and the last test runs formatters of one pattern on several
 * threads at once, counting mismatches per thread.
 */
#include "platform/foundation/DateFormatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/TimeZone.h"

namespace kelvo {
namespace {
namespace date_formatter_test {

// UTC+8 in seconds: with it, kDate's 22:13:20 UTC becomes 06:13:20 on the next day.
constexpr int kUtc8 = 8 * 3600;
// 2023-11-14 22:13:20 UTC, a Tuesday; 2023-11-15 06:13:20 (Wednesday) in UTC+8.
constexpr double kDate = 1700000000;

TEST(DateFormatter, FormatsAndParsesEachPatternInItsZone) {
  struct Row {
    const char* pattern;
    int offset;
    double date;
    std::string text;
    // What the text parses back to; fields the pattern lacks come from
    // 2000-01-01 00:00:00 in the zone.
    double parsed;
  };
  // Parsed values fill the missing fields from 2000-01-01 in the zone. For example, "yyyy-MM-dd"
  // at +8 gives 2023-11-15 00:00 +8, which is 2023-11-14 16:00 UTC, so 1699920000 + 57600 =
  // 1699977600. "HH:mm" 06:13 at +8 gives 946684800 - 28800 + 22380 = 946678380.
  const Row rows[] = {
      {"yyyy-MM-dd HH:mm:ss", kUtc8, kDate, "2023-11-15 06:13:20", kDate},
      {"yyyy-MM-dd HH:mm:ss", 0, kDate, "2023-11-14 22:13:20", kDate},
      {"yyyy-MM-dd", kUtc8, kDate, "2023-11-15", 1699977600},
      {"yyyy-MM-dd", 0, kDate, "2023-11-14", 1699920000},
      {"yyyy年MM月dd日", kUtc8, kDate, "2023年11月15日", 1699977600},
      {"yyyyMMdd", kUtc8, kDate, "20231115", 1699977600},
      {"MM月dd日", kUtc8, kDate, "11月15日", 974217600},        // 2000-11-15 +8
      {"MM-dd", 0, kDate, "11-14", 974160000},                  // 2000-11-14 UTC
      {"HH:mm", kUtc8, kDate, "06:13", 946678380},              // 2000-01-01 06:13 +8
      {"M月d日", kUtc8, 1704385800, "1月5日", 947001600},        // 2024-01-05 00:30 +8
      {"yy", 0, kDate, "23", 1672531200},                       // 2023-01-01 UTC
      {"yyyy-MM-dd HH:mm:ss.SSS", 0, kDate + 0.123, "2023-11-14 22:13:20.123", kDate + 0.123},
      // Fractions are cut, not rounded: .129 shows as "12".
      {"HH:mm:ss.SS", 0, kDate + 0.129, "22:13:20.12", 946764800.12},
      {"yyyy-MM-dd EEEE", kUtc8, kDate, "2023-11-15 星期三", 1699977600},
      {"yyyy-MM-dd EEE", 0, kDate, "2023-11-14 周二", 1699920000},
      // Before 1970.
      {"yyyy-MM-dd HH:mm:ss", 0, -1, "1969-12-31 23:59:59", -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.pattern) + " at offset " + std::to_string(row.offset));
    DateFormatter formatter(row.pattern, TimeZone::fixedOffset(row.offset));
    EXPECT_EQ(formatter.stringFromDate(row.date), row.text);
    auto parsed = formatter.dateFromString(row.text);
    // ASSERT returns from the whole test, so a failed parse skips the remaining rows instead of
    // dereferencing an empty optional.
    ASSERT_TRUE(parsed.has_value());
    // A tolerance is needed because fractional dates such as kDate + 0.123 are not exact in a
    // double.
    EXPECT_NEAR(*parsed, row.parsed, 1e-6);
  }
}

TEST(DateFormatter, TextNotMatchingThePatternIsNullopt) {
  struct Row {
    const char* name;
    const char* pattern;
    std::string text;
  };
  const Row rows[] = {
      {"other separators", "yyyy-MM-dd", "2023/11/15"},
      {"trailing text", "yyyy-MM-dd", "2023-11-15 10:00"},
      {"missing day", "yyyy-MM-dd", "2023-11"},
      {"february 30", "yyyy-MM-dd", "2023-02-30"},
      {"month 13", "yyyy-MM-dd", "2023-13-01"},
      {"hour 25", "HH:mm", "25:00"},
      {"empty", "yyyy-MM-dd", ""},
      {"time missing", "yyyy-MM-dd HH:mm:ss", "2023-11-15"},
      {"wrong literal", "MM月dd日", "11-15"},
      {"letters for digits", "yyyyMMdd", "2023ab15"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DateFormatter formatter(row.pattern, TimeZone::utc());
    // Comparing with nullopt, rather than checking has_value, prints any date that was parsed by
    // mistake in the failure message.
    EXPECT_EQ(formatter.dateFromString(row.text), std::nullopt);
  }
}

TEST(DateFormatter, DeviceZoneComesFromTz) {
  ::setenv("TZ", "Asia/Shanghai", 1);
  // TEX is set just before this point; the formatter built without a zone takes the device zone,
  // and Asia/Shanghai is UTC+8 at kDate.
  DateFormatter device("yyyy-MM-dd HH:mm");
  EXPECT_TRUE(device.timeZone().isDevice());
  EXPECT_EQ(device.stringFromDate(kDate), "2023-11-15 06:13");
  // The HH:mm pattern drops kDate's 20 seconds, so parsing the text gives kDate - 20.
  EXPECT_EQ(device.dateFromString("2023-11-15 06:13"), kDate - 20);

  ::setenv("TZ", "UTC", 1);
  // A formatter built after TZ changes follows the new zone. TZ is not restored afterwards, so it
  // stays UTC for the rest of the run.
  EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm").stringFromDate(kDate), "2023-11-14 22:13");
}

// Formatters of one pattern and zone share their prepared ICU formatter;
// each must still give its own call's result while others use it.
TEST(DateFormatter, FormattersOfOnePatternWorkAtOnceOnOtherThreads) {
  constexpr int kThreads = 4;
  constexpr int kCalls = 200;
  // One counter per thread, each written only by its own thread and read only after join, so no
  // lock is needed.
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong] {
      const DateFormatter formatter("yyyy-MM-dd HH:mm:ss", TimeZone::utc());
      for (int i = 0; i < kCalls; ++i) {
        // A day of its own per thread and call: 2023-11-14 plus t * kCalls + i days.
        const double date = kDate + 86400.0 * (t * kCalls + i);
        const std::string text = formatter.stringFromDate(date);
        // substr(11) skips the "yyyy-MM-dd " part and leaves the time, which must match exactly.
        if (formatter.dateFromString(text) != date || text.substr(11) != "22:13:20") ++wrong[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
  // After the threads end, a fresh formatter of the same pattern and zone must still give kDate's
  // text.
  EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm:ss", TimeZone::utc()).stringFromDate(kDate), "2023-11-14 22:13:20");
}

}  // namespace date_formatter_test
}  // namespace
}  // namespace kelvo
