// How the shell reads integers from its bundle lists, where an entry may be
// a number or numeric text ("pageID", "feature_version").
#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Value.h"

namespace kelvo {

// A number or a text read by the platform's one conversion (a fraction cut
// toward zero, clamped to the range; "12" -> 12, "x" -> 0); nullopt for
// anything else, so a missing entry can be told from a zero.
std::optional<std::int64_t> integerFromNumberOrText(const Value& value);

}  // namespace kelvo
