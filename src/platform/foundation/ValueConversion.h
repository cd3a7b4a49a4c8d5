// The platform's one reading of text as numbers and flags and its one
// writing of numbers as text. User defaults, key-value coding, the bundle
// tables and request forms all convert through these, so a value stored
// one way reads back the same way everywhere. Free functions; any thread.
//
// Text to number: leading blanks, an optional sign, then the number; what
// follows it is ignored ("  -7abc" -> -7, "abc" -> 0). Integers stop at the
// point ("3.9" -> 3) and clamp to their range ("99999999999999999999" ->
// INT64_MAX; "-5" as unsigned -> 0). Reals take a fraction and an exponent
// ("1e3x" -> 1000, ".5" -> 0.5) and become infinite past the range.
// Text to flag: true when, after blanks, an optional sign and zeros, the
// text starts with Y, y, T, t or a digit 1-9 ("YES", "+YES", "true", "007").
// Number to text: integers in decimal, bools "1"/"0", reals in the shortest
// text that reads back as the same number ("12", "0.1", "1e+20"), "nan",
// "inf", "-inf".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace kelvo::ValueConversion {

std::int64_t integerFromText(std::string_view text);
std::uint64_t unsignedFromText(std::string_view text);
double doubleFromText(std::string_view text);
bool boolFromText(std::string_view text);

std::string textFromDouble(double number);

// A Value read as a number or flag: text by the rules above, numbers
// converted (reals cut toward zero and clamped for integers; NaN is 0),
// bools 1 and 0; anything else 0 or false.
std::int64_t integerFromValue(const Value& value);
std::uint64_t unsignedFromValue(const Value& value);
double doubleFromValue(const Value& value);
bool boolFromValue(const Value& value);

// A text, number or bool as text (a text as it stands); nullopt for null,
// dictionaries, arrays and data.
std::optional<std::string> textFromValue(const Value& value);

}  // namespace kelvo::ValueConversion
