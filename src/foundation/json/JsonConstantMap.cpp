#include "foundation/json/JsonConstantMap.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/foundation/Json.h"

namespace kelvo {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The platform's reading of a text as a 32-bit integer: leading blanks, an
// optional sign, digits; what follows is ignored; out of range saturates.
std::int32_t leadingInt32(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = std::min(kLimit, magnitude * 10 + (text[i] - '0'));
  }
  if (negative) return static_cast<std::int32_t>(-magnitude);
  return static_cast<std::int32_t>(std::min(magnitude, kLimit - 1));
}

}  // namespace

JsonConstantMap::JsonConstantMap(std::string path)
    : JsonBaseMap(std::move(path)), value_(analyseValueFromExpression(this->path())) {}

JsonConstantMap::~JsonConstantMap() = default;

JsonMappedValue JsonConstantMap::analyseValueFromExpression(const std::string& expression) {
  // The delimiters are single bytes, so byte positions are character positions.
  if (expression.size() < 3) return {};
  const char opening = expression[1];
  const char closing = expression.back();
  std::string_view inner(expression.data() + 2, expression.size() - 3);
  if (opening == '"' && closing == '"') return JsonMappedValue(Value(std::string(inner)));
  if (opening == '(' && closing == ')') return JsonMappedValue(Value(leadingInt32(inner)));
  return {};
}

JsonMappedValue JsonConstantMap::deserializeJson(JsonDeserializeContext&) const {
  // The map outlives the call (the call holds its configuration table), so
  // the constant is lent rather than copied.
  if (value_.json()) return JsonMappedValue::borrowing(*value_.json());
  return value_;
}

}  // namespace kelvo
