// The string sizing and drawing calls of the platform, answered by the
// text-metrics model (TextMetrics.h):
//  - boundingRectWithSize(text, size, options, attributes) gives exact
//    (unrounded) sizes, as the newer call does;
//  - sizeWithFont(text, font, size, mode) rounds the width and height up to
//    whole points, as the older call did.
// Drawing goes to the calling thread's current context (UIGraphics.h) and
// draws nothing without one. Stateless functions; any thread.
#pragma once

#include <string_view>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSParagraphStyle.h"
#include "platform/uikit/UIFont.h"

namespace kelvo {

enum NSStringDrawingOptions : unsigned {
  NSStringDrawingUsesLineFragmentOrigin = 1 << 0,
  NSStringDrawingUsesFontLeading = 1 << 1,
  NSStringDrawingUsesDeviceMetrics = 1 << 3,
  NSStringDrawingTruncatesLastVisibleLine = 1 << 5,
};

// With UsesLineFragmentOrigin: the text wrapped at size.width (by the
// paragraph style's line break mode, word wrapping by default), keeping the
// lines that fit in size.height (at least one; a height <= 0 keeps all),
// the last one truncated at the tail with TruncatesLastVisibleLine; the
// rect's origin is (0, 0). Without it: the text on one line, unwrapped, with
// the origin at (0, -ascender) as measured from the first baseline.
// UsesFontLeading changes nothing (the fonts have no leading). A missing
// font is the platform's default, Helvetica 12.
CGRect boundingRectWithSize(std::string_view text, CGSize size, unsigned options,
                            const NSTextAttributes& attributes);
CGRect boundingRectWithSize(const NSAttributedString& text, CGSize size, unsigned options);

// The text wrapped at size.width by `mode`, with the lines that fit in
// size.height (at least one; <= 0: all), truncated at the tail in the
// truncating modes; width and height rounded up to whole points.
CGSize sizeWithFont(std::string_view text, const UIFont& font, CGSize size, NSLineBreakMode mode);
// Unwrapped (only line breaks start new lines), rounded up.
CGSize sizeWithFont(std::string_view text, const UIFont& font);
// Unwrapped, exact.
CGSize sizeWithAttributes(std::string_view text, const NSTextAttributes& attributes);

// Draws the text laid out as boundingRectWithSize with UsesLineFragmentOrigin
// and TruncatesLastVisibleLine lays it out in rect.size, from the rect's top
// left, aligned by the first paragraph style; characters without a font or
// colour are Helvetica 12 in black.
void drawInRect(const NSAttributedString& text, CGRect rect);
void drawInRect(std::string_view text, CGRect rect, const NSTextAttributes& attributes);
// Draws the text on one line (only line breaks start new ones) with the top
// left of its first line at `point`.
void drawAtPoint(std::string_view text, CGPoint point, const NSTextAttributes& attributes);

}  // namespace kelvo
