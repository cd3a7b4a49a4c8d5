// Text attributes the inviting screens colour their reward texts with.
// Main thread.
#pragma once

#include <optional>
#include <utility>

#include "platform/uikit/NSAttributedString.h"

namespace kelvo::inviting {

// Only a text colour, and a font when given.
inline NSTextAttributes colored(UIColor color, std::optional<UIFont> font = std::nullopt) {
  NSTextAttributes attributes;
  attributes.foregroundColor = color;
  attributes.font = std::move(font);
  return attributes;
}

}  // namespace kelvo::inviting
