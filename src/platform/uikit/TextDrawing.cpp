/*
 * Draws laid-out text into a CGContext: drawLayout places each TextLine by the alignment and finds
 * its baseline from the line height. With an attributed string, it walks the line's UTF-8 bytes
 * while keeping a matching UTF-16 index for attribute lookups, and groups consecutive characters
 * of equal Style into runs. Each run goes through drawStyledRun, which paints the background, then
 * the glyphs, then the underline and strike-through. The graphics state is saved and restored
 * around the whole layout.
 */
#include "platform/uikit/TextDrawing.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"

namespace kelvo {
namespace {

// Where lines go relative to the baseline, in point sizes.
constexpr double kUnderlineOffset = 0.1;
// Negative, because y grows downward here (the background's top is the baseline minus the
// ascender), so the strike sits above the baseline.
constexpr double kStrikeOffset = -0.28;
constexpr double kLineThickness = 0.06;

CGColorRGBA rgba(const UIColor& c) { return {c.red(), c.green(), c.blue(), c.alpha()}; }

// Bytes in the UTF-8 sequence starting with `lead`.
std::size_t sequenceLength(unsigned char lead) {
  // Only the lead byte is read, and a stray continuation byte counts as 1; the caller clamps the
  // result to the bytes that remain.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Compared with == to decide where one drawn run ends and the next begins.
struct Style {
  UIFont font;
  UIColor color;
  std::optional<UIColor> background;
  int underline = 0;
  int strikethrough = 0;
  bool operator==(const Style&) const = default;
};

// Each attribute falls back first to `defaults`, then to a fixed value (default font, black, no
// lines).
Style styleOf(const NSTextAttributes& a, const NSTextAttributes& defaults) {
  Style s;
  s.font = a.font.value_or(defaults.font.value_or(UIFont()));
  s.color = a.foregroundColor.value_or(defaults.foregroundColor.value_or(UIColor::blackColor()));
  s.background = a.backgroundColor ? a.backgroundColor : defaults.backgroundColor;
  s.underline = a.underlineStyle.value_or(defaults.underlineStyle.value_or(0));
  s.strikethrough = a.strikethroughStyle.value_or(defaults.strikethroughStyle.value_or(0));
  return s;
}

// Draws the run and returns its width (measured once: by the text drawing
// unless a background goes under it first).
double drawStyledRun(CGContext& context, std::string_view text, const Style& style, double x, double baseline) {
  const double size = style.font.pointSize();
  double width = 0;
  // The background goes under the glyphs, so its width must be measured before they are drawn;
  // that width is then replaced by the drawn one.
  if (style.background) {
    width = TextMetrics::widthOfString(text, style.font);
    context.setFillColor(rgba(*style.background));
    context.fillRect(CGRectMake(x, baseline - style.font.ascender(), width, style.font.lineHeight()));
  }
  context.setFillColor(rgba(style.color));
  // showTextAtPoint returns the x after the text, so subtracting x gives the drawn width.
  width = context.showTextAtPoint(x, baseline, text, style.font) - x;
  const double thickness = std::max(size * kLineThickness, 0.5);
  if (style.underline != 0) {
    const double lines = style.underline == NSUnderlineStyleDouble ? 2 : 1;
    const double t = style.underline == NSUnderlineStyleThick ? thickness * 2 : thickness;
    for (int i = 0; i < lines; ++i) {
      context.fillRect(CGRectMake(x, baseline + size * kUnderlineOffset + i * 2 * t, width, t));
    }
  }
  if (style.strikethrough != 0) {
    context.fillRect(CGRectMake(x, baseline + size * kStrikeOffset, width, thickness));
  }
  return width;
}

}  // namespace

CGFloat TextDrawing::drawRun(CGContext& context, std::string_view text, const NSTextAttributes& attributes,
                             const NSTextAttributes& defaults, CGFloat x, CGFloat baseline) {
  return x + drawStyledRun(context, text, styleOf(attributes, defaults), x, baseline);
}

void TextDrawing::drawLayout(CGContext& context, const TextLayout& layout, CGRect box, NSTextAlignment alignment,
                             const NSTextAttributes& defaults, const NSAttributedString* attributed) {
  // Keeps the fill colours the runs set from outlasting this call.
  context.saveGState();
  const UIFont defaultFont = defaults.font.value_or(UIFont());
  double top = box.origin.y;
  const double spacing = attributed ? attributed->firstParagraphStyle().lineSpacing : 0;
  for (const TextLine& line : layout.lines) {
    double x = box.origin.x;
    if (alignment == NSTextAlignment::Center) x += (box.size.width - line.width) / 2;
    if (alignment == NSTextAlignment::Right) x += box.size.width - line.width;
    // The line is as high as 1.2 times its largest font; its baseline sits
    // that font's ascender below the top.
    const double largest = line.height > 0 ? line.height / 1.2 : defaultFont.pointSize();
    const double baseline = top + UIFont::systemFontOfSize(largest).ascender();
    if (!attributed) {
      drawStyledRun(context, line.text, styleOf({}, defaults), x, baseline);
    } else {
      // Runs of one style go out together.
      std::size_t utf16 = line.location;
      // Byte offset into line.text where the pending run starts; utf16 follows the same character
      // in the attributed string.
      std::size_t runStart = 0;
      Style runStyle;
      bool open = false;
      for (std::size_t at = 0; at < line.text.size();) {
        const std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(line.text[at])), line.text.size() - at);
        // The added ellipsis takes the style of the character before it.
        const bool ellipsis = layout.truncated && at + length == line.text.size() &&
                              std::string_view(line.text).substr(at) == "\u2026";
        const Style style = styleOf(attributed->attributesAtIndex(ellipsis && utf16 > 0 ? utf16 - 1 : utf16),
                                    defaults);
        // A run is drawn only when the style changes; the last one is drawn after the loop.
        if (open && !(style == runStyle)) {
          const std::string_view run = std::string_view(line.text).substr(runStart, at - runStart);
          x += drawStyledRun(context, run, runStyle, x, baseline);
          runStart = at;
        }
        runStyle = style;
        open = true;
        // A 4-byte sequence is a surrogate pair in UTF-16, so it advances the attribute index by
        // two units.
        utf16 += length == 4 ? 2 : 1;
        at += length;
      }
      if (open) drawStyledRun(context, std::string_view(line.text).substr(runStart), runStyle, x, baseline);
    }
    // The first paragraph style's spacing is added after every line.
    top += line.height + spacing;
  }
  context.restoreGState();
}

}  // namespace kelvo
