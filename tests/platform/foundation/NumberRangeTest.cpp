// Numbers from outside data become integers only inside the integer's
// range: NaN, infinities and reals past it are refused, never cast.
#include "platform/foundation/NumberRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

TEST(NumberRange, RealsBecomeIntegersOnlyInsideTheRange) {
  struct Row {
    const char* name;
    double number;
    std::optional<std::int64_t> wide;
    std::optional<int> narrow;
    std::optional<std::uint8_t> byte;
  } rows[] = {
      {"cut toward zero", -2.9, -2, -2, std::nullopt},
      {"fraction of a byte", 255.5, 255, 255, 255},
      {"past a byte", 256, 256, 256, std::nullopt},
      {"largest int", 2147483647.0, 2147483647, 2147483647, std::nullopt},
      {"past int", 2147483648.0, 2147483648LL, std::nullopt, std::nullopt},
      {"smallest int64", -9223372036854775808.0, INT64_MIN, std::nullopt, std::nullopt},
      {"2^63", 9223372036854775808.0, std::nullopt, std::nullopt, std::nullopt},
      {"huge", 1e300, std::nullopt, std::nullopt, std::nullopt},
      {"infinity", HUGE_VAL, std::nullopt, std::nullopt, std::nullopt},
      {"nan", std::nan(""), std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NumberRange::integerInRange<std::int64_t>(row.number), row.wide);
    EXPECT_EQ(NumberRange::integerInRange<int>(row.number), row.narrow);
    EXPECT_EQ(NumberRange::integerInRange<std::uint8_t>(row.number), row.byte);
  }
  EXPECT_EQ(NumberRange::integerInRange(Value(7)), 7);
  EXPECT_EQ(NumberRange::integerInRange(Value(-7.9)), -7);
  EXPECT_EQ(NumberRange::integerInRange(Value(1e300)), std::nullopt);
  EXPECT_EQ(NumberRange::integerInRange(Value(UINT64_MAX)), std::nullopt);
  EXPECT_EQ(NumberRange::integerInRange(Value("7")), std::nullopt);
}

}  // namespace
}  // namespace kelvo
