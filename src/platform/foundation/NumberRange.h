// Numbers from outside data (a page's call, a server's reply, a file's
// bytes) as integers, only when the integer can hold them: a plain cast of
// NaN, an infinity or a real past the range is undefined. Free functions;
// any thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include "platform/foundation/Value.h"

namespace kelvo::NumberRange {

// A real as an integer of type T, cut toward zero, when that integer lies in
// T's range; nullopt for NaN, infinities and values past the range.
template <typename T>
std::optional<T> integerInRange(double number) {
  static_assert(std::is_integral_v<T>);
  if (!std::isfinite(number)) return std::nullopt;
  const double cut = std::trunc(number);
  // Both bounds are powers of two, exact as reals.
  constexpr double lower = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double upper = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
  if (cut < lower || cut >= upper) return std::nullopt;
  return static_cast<T>(cut);
}

// A JSON number as a 64-bit integer by the same rule (integers that fit,
// reals as above); nullopt for other values too.
std::optional<std::int64_t> integerInRange(const Value& value);

}  // namespace kelvo::NumberRange
