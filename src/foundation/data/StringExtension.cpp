#include "foundation/data/StringExtension.h"

#include "platform/foundation/Json.h"

namespace kelvo::StringExtension {

Bytes UTF8Data(std::string_view text) { return Bytes(text.begin(), text.end()); }

bool isEmptyString(const Value* value) { return value == nullptr || isEmptyString(*value); }

bool isEmptyString(const Value& value) {
  return !value.is_string() || value.get_ref<const std::string&>().empty();
}

}  // namespace kelvo::StringExtension
