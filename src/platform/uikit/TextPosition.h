// Where a point falls in laid-out text: the character boundary nearest to
// it, where a tap puts the caret. It reads a layout already made
// (TextMetrics), so whoever holds one asks without laying the text out
// again. Stateless; thread-safe.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIFont.h"

namespace kelvo {

// The UTF-16 index in `text` of the character boundary nearest to `point`
// (from the top left of the laid-out text), as `layout` (TextMetrics::layout
// of `text` in `font`, or layoutFrame) places the text: on the line at the
// point's height (the first for a point above the text; a point below the
// last line gives the text's end), the boundary across it nearest to the
// point. Boundaries fall between composed characters (a base and its marks,
// an emoji sequence, a surrogate pair stay whole), from the line's start to
// its end (hanging spaces in, the line break out), each where a caret
// stands: after the width of the line's text before it, or at the character
// boxes where the layout keeps them. Empty text: 0.
std::size_t characterIndexAtPoint(const TextLayout& layout, std::string_view text, const UIFont& font, CGPoint point);

}  // namespace kelvo
