// How the shell reads integers from its bundle lists, where an entry may be
// a number or numeric text ("pageID", "feature_version").
#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Value.h"

namespace kelvo {

// A number (a fraction cut toward zero) or the leading integer of a text
// ("12" -> 12, "x" -> 0); nullopt for anything else.
std::optional<std::int64_t> integerFromNumberOrText(const Value& value);

}  // namespace kelvo
