/*
 * Parses inset text: it trims the text, checks the braces, splits on commas and reads each part
 * with std::from_chars. Any failure returns zero insets.
 */
#include "platform/uikit/UIGeometryText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace kelvo {

namespace {

// Only spaces and tabs are stripped.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

UIEdgeInsets UIEdgeInsetsFromString(std::string_view text) {
  text = trimmed(text);
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return UIEdgeInsetsZero;
  text = text.substr(1, text.size() - 2);
  std::array<CGFloat, 4> numbers{};
  std::size_t count = 0;
  while (true) {
    const auto comma = text.find(',');
    const std::string_view part = trimmed(text.substr(0, comma));
    // A fifth part, or an empty one as in "{1,,2,3}" or "{}", rejects the text.
    if (count == numbers.size() || part.empty()) return UIEdgeInsetsZero;
    double number = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
    // The whole part must be read, so "1px" fails. Infinities and NaN that from_chars accepts are
    // rejected.
    if (error != std::errc() || end != part.data() + part.size() || !std::isfinite(number)) return UIEdgeInsetsZero;
    numbers[count++] = number;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // Fewer than four numbers, as in "{1,2,3}", are rejected.
  if (count != numbers.size()) return UIEdgeInsetsZero;
  return UIEdgeInsetsMake(numbers[0], numbers[1], numbers[2], numbers[3]);
}

}  // namespace kelvo
