// Geometry written as the platform's text forms, as servers and property
// lists carry it: edge insets as "{top, left, bottom, right}". Stateless
// functions; any thread.
#pragma once

#include <string_view>

#include "platform/uikit/Geometry.h"

namespace kelvo {

// The insets of "{t, l, b, r}" (spaces around the numbers allowed). Text of
// another shape, or a number that does not read, gives all zeros, as the
// platform's reader does.
UIEdgeInsets UIEdgeInsetsFromString(std::string_view text);

}  // namespace kelvo
