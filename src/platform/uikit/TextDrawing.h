// Draws text laid out by the text-metrics model (TextMetrics.h) into a
// context with real glyphs: each line from the top of a box, placed across
// by the alignment, every glyph where the model's shaped run puts it
// (CGContext::showTextAtPoint), in its font and colour, with underline,
// strike-through and background colour where the attributes ask for them.
// What labels, buttons, fields, text views and the string drawing calls
// share. Stateless; any thread (the context is the caller's).
#pragma once

#include <string_view>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSParagraphStyle.h"

namespace kelvo {

class CGContext;
struct TextLayout;

class TextDrawing {
 public:
  TextDrawing() = delete;

  // Draws `layout`'s lines from the top of `box`, each placed within the
  // box's width by `alignment` (natural and justified are left). A line's
  // baseline lies the ascender of its largest font below its top, so lines
  // of one font sit where the model measured them. The characters take
  // `defaults` (a font and a colour must be set there) overridden, when
  // `attributed` is given, by its attributes at each character (the text
  // that was laid out). Lines reaching below the box are still drawn (the
  // caller clips if it must).
  static void drawLayout(CGContext& context, const TextLayout& layout, CGRect box, NSTextAlignment alignment,
                         const NSTextAttributes& defaults, const NSAttributedString* attributed = nullptr);
  // Draws `text` (one line, one style) with its baseline starting at (x,
  // baseline): the characters in `attributes` over `defaults`, with their
  // background, underline and strike-through. Returns the x after it.
  static CGFloat drawRun(CGContext& context, std::string_view text, const NSTextAttributes& attributes,
                         const NSTextAttributes& defaults, CGFloat x, CGFloat baseline);
};

}  // namespace kelvo
