// The platform's one set of value conversions: every reader of stored or
// received values (user defaults, key-value coding, bundle tables, request
// forms) goes through these, so each rule is pinned here once.
#include "platform/foundation/ValueConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::uint64_t kUnsignedMax = std::numeric_limits<std::uint64_t>::max();

TEST(ValueConversion, TextReadsAsNumbersAndFlags) {
  struct Row {
    const char* name;
    const char* text;
    std::int64_t integer;
    std::uint64_t unsignedInteger;
    double real;
    bool flag;
  };
  const Row rows[] = {
      {"empty", "", 0, 0, 0, false},
      {"digits", "12", 12, 12, 12, true},
      {"blanks, sign and trailing junk", " \t-7abc", -7, 0, -7, true},
      {"plus sign", "+5", 5, 5, 5, true},
      {"YES", "YES", 0, 0, 0, true},
      // The sign is skipped before the flag letter as before a digit.
      {"signed YES", "+YES", 0, 0, 0, true},
      {"true", "true", 0, 0, 0, true},
      {"blanks before yes", "  yes", 0, 0, 0, true},
      {"no", "no", 0, 0, 0, false},
      {"false", "false", 0, 0, 0, false},
      {"zero", "0", 0, 0, 0, false},
      {"zeros before a digit", "007", 7, 7, 7, true},
      {"zeros before a letter", "00Y", 0, 0, 0, true},
      {"negative zero", "-0", 0, 0, 0, false},
      {"integers stop at the point", "3.9", 3, 3, 3.9, true},
      {"leading fraction", ".5kg", 0, 0, 0.5, false},
      {"exponent", "1e3x", 1, 1, 1000, true},
      {"exponent without digits is not one", "2e", 2, 2, 2, true},
      {"words", "abc", 0, 0, 0, false},
      {"sign alone", "-", 0, 0, 0, false},
      // 2^53 + 1 is not a double: integers must not go through one.
      {"every digit of a large id", "9007199254740993", 9007199254740993LL, 9007199254740993ULL, 9007199254740992.0,
       true},
      {"too many digits clamp", "99999999999999999999", kMax, kUnsignedMax, 1e20, true},
      {"too many negative digits clamp", "-99999999999999999999", kMin, 0, -1e20, true},
      {"smallest integer", "-9223372036854775808", kMin, 0, -9223372036854775808.0, true},
      {"infinity is no number", "inf", 0, 0, 0, false},
      {"nan is no number", "nan", 0, 0, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ValueConversion::integerFromText(row.text), row.integer);
    EXPECT_EQ(ValueConversion::unsignedFromText(row.text), row.unsignedInteger);
    EXPECT_DOUBLE_EQ(ValueConversion::doubleFromText(row.text), row.real);
    EXPECT_EQ(ValueConversion::boolFromText(row.text), row.flag);
    // A text Value reads exactly as the text does.
    EXPECT_EQ(ValueConversion::integerFromValue(Value(row.text)), row.integer);
    EXPECT_EQ(ValueConversion::boolFromValue(Value(row.text)), row.flag);
  }
}

TEST(ValueConversion, RealsPastTheRangeAreInfiniteOrZero) {
  EXPECT_EQ(ValueConversion::doubleFromText("1e400"), HUGE_VAL);
  EXPECT_EQ(ValueConversion::doubleFromText("-1e400"), -HUGE_VAL);
  EXPECT_EQ(ValueConversion::doubleFromText("1e-400"), 0.0);
}

TEST(ValueConversion, ValuesReadAsNumbersAndFlags) {
  struct Row {
    const char* name;
    Value value;
    std::int64_t integer;
    std::uint64_t unsignedInteger;
    double real;
    bool flag;
  };
  const Row rows[] = {
      {"null", Value(), 0, 0, 0, false},
      {"true", true, 1, 1, 1, true},
      {"false", false, 0, 0, 0, false},
      {"negative integer", -5, -5, 0, -5, true},
      {"unsigned past int64", kUnsignedMax, kMax, kUnsignedMax, 18446744073709551615.0, true},
      {"real cut toward zero", -2.75, -2, 0, -2.75, true},
      {"small fraction is true", 0.25, 0, 0, 0.25, true},
      {"huge real clamps", 1e300, kMax, kUnsignedMax, 1e300, true},
      {"huge negative real clamps", -1e300, kMin, 0, -1e300, true},
      {"nan", std::nan(""), 0, 0, std::nan(""), true},
      {"dictionary", Value{{"a", 1}}, 0, 0, 0, false},
      {"array", Value::array({1}), 0, 0, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ValueConversion::integerFromValue(row.value), row.integer);
    EXPECT_EQ(ValueConversion::unsignedFromValue(row.value), row.unsignedInteger);
    const double real = ValueConversion::doubleFromValue(row.value);
    if (std::isnan(row.real)) {
      EXPECT_TRUE(std::isnan(real));
    } else {
      EXPECT_DOUBLE_EQ(real, row.real);
    }
    EXPECT_EQ(ValueConversion::boolFromValue(row.value), row.flag);
  }
}

TEST(ValueConversion, NumbersAndFlagsWriteAsText) {
  struct Row {
    const char* name;
    Value value;
    std::optional<std::string> text;
  };
  const Row rows[] = {
      {"text as it stands", " 12 ", " 12 "},
      {"integer", -5, "-5"},
      {"unsigned past int64", kUnsignedMax, "18446744073709551615"},
      {"bools as digits", true, "1"},
      {"false", false, "0"},
      {"integral real has no fraction", 12.0, "12"},
      {"shortest text that reads back", 0.1, "0.1"},
      {"fraction", 2.75, "2.75"},
      {"large real", 1e20, "1e+20"},
      {"infinity", HUGE_VAL, "inf"},
      {"negative infinity", -HUGE_VAL, "-inf"},
      {"nan", std::nan(""), "nan"},
      {"null has no text", Value(), std::nullopt},
      {"dictionary has no text", Value{{"a", 1}}, std::nullopt},
      {"array has no text", Value::array({1}), std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ValueConversion::textFromValue(row.value), row.text);
  }
}

TEST(ValueConversion, WrittenRealsReadBackAsTheSameNumber) {
  for (double number : {0.1, 1.0 / 3, -2.5e-7, 123456789.125, 1e20}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(ValueConversion::doubleFromText(ValueConversion::textFromDouble(number)), number);
  }
}

}  // namespace
}  // namespace kelvo
