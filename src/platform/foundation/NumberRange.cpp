/*
 * Converts JSON numbers to int64. Unsigned values are checked against INT64_MAX, and reals go
 * through the template's range check.
 */
#include "platform/foundation/NumberRange.h"

#include "platform/foundation/Json.h"

namespace kelvo::NumberRange {

std::optional<std::int64_t> integerInRange(const Value& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    // Example: 2^63 exceeds INT64_MAX by one and gives nullopt.
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) return integerInRange<std::int64_t>(value.get<double>());
  return std::nullopt;
}

}  // namespace kelvo::NumberRange
