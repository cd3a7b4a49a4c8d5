#include "shell/BundleValues.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/ValueConversion.h"

namespace kelvo {

std::optional<std::int64_t> integerFromNumberOrText(const Value& value) {
  if (!value.is_number() && !value.is_string()) return std::nullopt;
  return ValueConversion::integerFromValue(value);
}

}  // namespace kelvo
