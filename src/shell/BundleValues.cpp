#include "shell/BundleValues.h"

#include <cstdlib>
#include <string>

#include "platform/foundation/Json.h"

namespace kelvo {

std::optional<std::int64_t> integerFromNumberOrText(const Value& value) {
  if (value.is_number()) return value.get<std::int64_t>();
  if (value.is_string()) return std::strtoll(value.get<std::string>().c_str(), nullptr, 10);
  return std::nullopt;
}

}  // namespace kelvo
