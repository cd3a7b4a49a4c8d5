#include "platform/foundation/ValueConversion.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/foundation/Json.h"

namespace kelvo::ValueConversion {
namespace {

constexpr std::int64_t kIntMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<std::int64_t>::min();
constexpr std::uint64_t kUnsignedMax = std::numeric_limits<std::uint64_t>::max();

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view skipBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

// The sign and saturated magnitude of a text's leading integer.
struct LeadingInteger {
  bool negative = false;
  std::uint64_t magnitude = 0;
};

LeadingInteger leadingInteger(std::string_view text) {
  LeadingInteger result;
  text = skipBlanks(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    result.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  for (char c : text) {
    if (!isDigit(c)) break;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (result.magnitude > (kUnsignedMax - digit) / 10) {
      result.magnitude = kUnsignedMax;
      break;
    }
    result.magnitude = result.magnitude * 10 + digit;
  }
  return result;
}

std::int64_t clampedInteger(double number) {
  if (std::isnan(number)) return 0;
  if (number >= 9223372036854775808.0) return kIntMax;
  if (number < -9223372036854775808.0) return kIntMin;
  return static_cast<std::int64_t>(number);
}

std::uint64_t clampedUnsigned(double number) {
  if (std::isnan(number) || number <= 0) return 0;
  if (number >= 18446744073709551616.0) return kUnsignedMax;
  return static_cast<std::uint64_t>(number);
}

}  // namespace

std::int64_t integerFromText(std::string_view text) {
  const LeadingInteger parsed = leadingInteger(text);
  constexpr auto kLimit = static_cast<std::uint64_t>(kIntMax);
  if (!parsed.negative) return parsed.magnitude > kLimit ? kIntMax : static_cast<std::int64_t>(parsed.magnitude);
  if (parsed.magnitude > kLimit) return kIntMin;
  return -static_cast<std::int64_t>(parsed.magnitude);
}

std::uint64_t unsignedFromText(std::string_view text) {
  const LeadingInteger parsed = leadingInteger(text);
  return parsed.negative ? 0 : parsed.magnitude;
}

double doubleFromText(std::string_view text) {
  text = skipBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  auto digitsFrom = [&](std::size_t at) {
    while (at < text.size() && isDigit(text[at])) ++at;
    return at;
  };
  std::size_t end = digitsFrom(0);
  bool anyDigits = end > 0;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fractionEnd = digitsFrom(end + 1);
    anyDigits = anyDigits || fractionEnd > end + 1;
    end = fractionEnd;
  }
  if (!anyDigits) return 0;
  bool negativeExponent = false;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t exponent = end + 1;
    bool minus = false;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) minus = text[exponent++] == '-';
    const std::size_t exponentEnd = digitsFrom(exponent);
    if (exponentEnd > exponent) {
      end = exponentEnd;
      negativeExponent = minus;
    }
  }
  double number = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + end, number);
  // from_chars leaves the number alone when it is out of range: a huge
  // number becomes infinite, a tiny one zero.
  if (ec == std::errc::result_out_of_range) number = negativeExponent ? 0 : HUGE_VAL;
  return negative ? -number : number;
}

bool boolFromText(std::string_view text) {
  text = skipBlanks(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  while (!text.empty() && text.front() == '0') text.remove_prefix(1);
  if (text.empty()) return false;
  const char c = text.front();
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string textFromDouble(double number) {
  if (std::isnan(number)) return "nan";
  if (std::isinf(number)) return number < 0 ? "-inf" : "inf";
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::int64_t integerFromValue(const Value& value) {
  switch (value.type()) {
    case Value::value_t::string:
      return integerFromText(value.get_ref<const std::string&>());
    case Value::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    case Value::value_t::number_integer:
      return value.get<std::int64_t>();
    case Value::value_t::number_unsigned: {
      const auto number = value.get<std::uint64_t>();
      return number > static_cast<std::uint64_t>(kIntMax) ? kIntMax : static_cast<std::int64_t>(number);
    }
    case Value::value_t::number_float:
      return clampedInteger(value.get<double>());
    default:
      return 0;
  }
}

std::uint64_t unsignedFromValue(const Value& value) {
  switch (value.type()) {
    case Value::value_t::string:
      return unsignedFromText(value.get_ref<const std::string&>());
    case Value::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    case Value::value_t::number_integer: {
      const auto number = value.get<std::int64_t>();
      return number < 0 ? 0 : static_cast<std::uint64_t>(number);
    }
    case Value::value_t::number_unsigned:
      return value.get<std::uint64_t>();
    case Value::value_t::number_float:
      return clampedUnsigned(value.get<double>());
    default:
      return 0;
  }
}

double doubleFromValue(const Value& value) {
  switch (value.type()) {
    case Value::value_t::string:
      return doubleFromText(value.get_ref<const std::string&>());
    case Value::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float:
      return value.get<double>();
    default:
      return 0;
  }
}

bool boolFromValue(const Value& value) {
  switch (value.type()) {
    case Value::value_t::string:
      return boolFromText(value.get_ref<const std::string&>());
    case Value::value_t::boolean:
      return value.get<bool>();
    case Value::value_t::number_integer:
      return value.get<std::int64_t>() != 0;
    case Value::value_t::number_unsigned:
      return value.get<std::uint64_t>() != 0;
    case Value::value_t::number_float:
      return value.get<double>() != 0;
    default:
      return false;
  }
}

std::optional<std::string> textFromValue(const Value& value) {
  switch (value.type()) {
    case Value::value_t::string:
      return value.get<std::string>();
    case Value::value_t::boolean:
      return std::string(value.get<bool>() ? "1" : "0");
    case Value::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case Value::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case Value::value_t::number_float:
      return textFromDouble(value.get<double>());
    default:
      return std::nullopt;
  }
}

}  // namespace kelvo::ValueConversion
