// How a paragraph of text is set: line spacing, alignment and the line
// break mode, and the two enumerations text views share. A plain value.
#pragma once

#include "platform/uikit/Geometry.h"

namespace kelvo {

enum class NSTextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

enum class NSLineBreakMode {
  ByWordWrapping = 0,
  ByCharWrapping = 1,
  ByClipping = 2,
  ByTruncatingHead = 3,
  ByTruncatingTail = 4,
  ByTruncatingMiddle = 5,
};

struct NSParagraphStyle {
  // Points added between two lines of the paragraph (not after the last).
  CGFloat lineSpacing = 0;
  NSTextAlignment alignment = NSTextAlignment::Natural;
  NSLineBreakMode lineBreakMode = NSLineBreakMode::ByWordWrapping;

  bool operator==(const NSParagraphStyle&) const = default;
};

}  // namespace kelvo
