// A range of UTF-16 units in a text, the unit the platform counts string
// positions in. The same type as the foundation text functions use.
#pragma once

#include <cstddef>

#include "platform/foundation/Text.h"

namespace kelvo {

using NSRange = Text::Utf16Range;

inline constexpr std::size_t NSNotFound = Text::kNotFound;

inline NSRange NSMakeRange(std::size_t location, std::size_t length) { return NSRange{location, length}; }
inline std::size_t NSMaxRange(NSRange range) { return range.location + range.length; }

}  // namespace kelvo
