#include "foundation/data/DictionaryExtension.h"

#include <cmath>
#include <limits>
#include <string>

#include "foundation/log/KXLog.h"
#include "platform/foundation/Json.h"

namespace kelvo::DictionaryExtension {
namespace {

bool isOfKind(const Value& value, ValueKind kind) {
  switch (kind) {
    case ValueKind::String:
      return value.is_string();
    case ValueKind::Number:
      return value.is_number() || value.is_boolean();
    case ValueKind::Array:
      return value.is_array();
    case ValueKind::Dictionary:
      return value.is_object();
  }
  return false;
}

// The class names the platform printed in the kind line.
const char* kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::String:
      return "NSString";
    case ValueKind::Number:
      return "NSNumber";
    case ValueKind::Array:
      return "NSArray";
    case ValueKind::Dictionary:
      return "NSDictionary";
  }
  return "";
}

}  // namespace

const Value* valueForPath(const Value& dictionary, std::string_view path) {
  const Value* current = &dictionary;
  while (true) {
    std::size_t dot = path.find('.');
    std::string_view key = path.substr(0, dot);
    if (!current->is_object()) return nullptr;
    auto found = current->find(key);
    if (found == current->end()) return nullptr;
    current = &*found;
    if (current->is_null() || dot == std::string_view::npos) return current;
    path.remove_prefix(dot + 1);
  }
}

const Value* valueForPath(const Value& dictionary, std::string_view path, ValueKind kind) {
  const Value* value = valueForPath(dictionary, path);
  if (value == nullptr || value->is_null() || isOfKind(*value, kind)) return value;
  std::string description = dictionary.dump(-1, ' ', false, Value::error_handler_t::replace);
  KXLog("object:%s 路径:%s 不是%s", description.c_str(), std::string(path).c_str(), kindName(kind));
  return nullptr;
}

const Value* stringForPath(const Value& dictionary, std::string_view path) {
  return valueForPath(dictionary, path, ValueKind::String);
}

const Value* numberForPath(const Value& dictionary, std::string_view path) {
  return valueForPath(dictionary, path, ValueKind::Number);
}

const Value* arrayForPath(const Value& dictionary, std::string_view path) {
  return valueForPath(dictionary, path, ValueKind::Array);
}

const Value* dictionaryForPath(const Value& dictionary, std::string_view path) {
  return valueForPath(dictionary, path, ValueKind::Dictionary);
}

std::int64_t integerForPath(const Value& dictionary, std::string_view path) {
  const Value* number = numberForPath(dictionary, path);
  if (number == nullptr || number->is_null()) return 0;
  if (number->is_boolean()) return number->get<bool>() ? 1 : 0;
  if (number->is_number_integer() && !number->is_number_unsigned()) return number->get<std::int64_t>();
  // Above the signed range an unsigned number wraps, as the platform's
  // conversion of an unsigned 64-bit number did.
  if (number->is_number_unsigned()) return static_cast<std::int64_t>(number->get<std::uint64_t>());
  double real = number->get<double>();
  if (std::isnan(real)) return 0;
  // Out-of-range reals saturate rather than overflow the conversion.
  if (real >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (real <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(real);
}

bool booleanForPath(const Value& dictionary, std::string_view path) {
  const Value* number = numberForPath(dictionary, path);
  if (number == nullptr || number->is_null()) return false;
  if (number->is_boolean()) return number->get<bool>();
  if (number->is_number_unsigned()) return number->get<std::uint64_t>() != 0;
  if (number->is_number_integer()) return number->get<std::int64_t>() != 0;
  return number->get<double>() != 0;
}

}  // namespace kelvo::DictionaryExtension
