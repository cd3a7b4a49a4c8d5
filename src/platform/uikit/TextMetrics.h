// The one deterministic text-metrics model. Everything that measures or
// lays out text (labels, buttons, fields, text views, the string sizing
// calls) uses it, so that the same text, font and width give the same size
// on every machine. This is the contract row-height tests are written to.
//
// Advances. Text is measured with the one typeface of CGFont.h (the
// bundle's font file, wqy-microhei from scripts/setup; the same file on
// every machine): Latin letters, digits, spaces, punctuation and symbols
// take the advances the face gives them, shaped (HarfBuzz) as runs of
// consecutive such characters, unhinted, so a character's advance is the
// face's advance in ems times its font's point size (a cluster's whole
// advance goes to its first character). Ellipses "…" and dashes "—" are
// as wide as the face draws them (one em in this face). Wide characters
// are not shaped and always take one em: CJK ideographs and radicals,
// kana, bopomofo, Hangul, CJK symbols and punctuation (U+3000-U+303F, so
// "。" "、" and the ideographic space), full-width forms (U+FF01-U+FF60,
// U+FFE0-U+FFE6: "，" "！" "（"), the compatibility forms, and every
// character outside the basic plane (emoji among them). Line breaks and
// controls measure nothing. A character the face has no glyph for, and
// every character when no font file loads, takes its class advance
// (advanceUnits, thousandths of the point size):
//   wide        1000
//   digit        550  0-9
//   space        250  U+0020, U+00A0, tab, U+2000-U+200A
//   punctuation  300  ASCII punctuation and symbols, U+00A1-U+00BF, U+00D7,
//                     U+00F7, general punctuation U+2010-U+205F, currency
//                     signs U+20A0-U+20CF
//   zero           0  controls, combining marks U+0300-U+036F, U+200B-U+200F,
//                     variation selectors U+FE00-U+FE0F, U+FEFF
//   letter       500  everything else (Latin, accented Latin, Greek, ...)
// Bold and italic fonts have the same advances. Invalid UTF-8 bytes count as
// U+FFFD each. The width of a run is the sum of its advances; nothing is
// rounded. Shaped runs are cached, so measuring the same text again costs
// a lookup.
//
// Lines. "\n", "\r", "\r\n", U+2028 and U+2029 always end a line (a break
// at the very end of the text adds no empty line). The line height of a
// line is the largest lineHeight (1.2 x point size) of the fonts on it (of
// the font at its position for an empty line). The text's height is the sum
// of its lines' heights plus the line spacing between each two lines.
// Empty text has no lines and measures 0 x 0.
//
// Wrapping, when a width is given (a width <= 0 or infinite means none),
// the same in every mode: a line may end only at a break opportunity of
// the Unicode line breaking rules with their Chinese tailoring (after
// spaces, on either side of an ideograph, but never before "，" "。" "）"
// "？" "、" or after "（" "“", never inside a Latin word or a number such
// as "12.5%" or "8:30"); a run of characters between two opportunities
// that does not fit goes to the next line, and one wider than the whole
// width is the only thing broken by character.
// Spaces at the end of a line hang: they stay on it, do not count in its
// width and never push a line over; a line holds at least one character
// even if that is wider than the width.
// A line fits when its width is at most the available width (to within
// 1e-9 point, so that sums of fractions don't decide). The text's width is
// the widest line's width.
//
// Run delegates (attributed text). A character carrying a run delegate
// (NSTextAttributes::runDelegate, an inline picture) measures as the
// delegate says: its width, ascent and descent; it breaks like an
// ideograph. A line holding one is as high as its largest ascent plus its
// largest descent, fonts included (a font's ascent is its ascender, its
// descent minus its descender); other lines are as high as said above, which
// is the same sum.
//
// Line limit. With a maximum number of lines (0 = none) and more lines than
// that, the lines after the limit are dropped. In the truncating modes the
// last kept line then becomes the longest prefix of the rest of its
// paragraph that fits, with trailing spaces removed, followed by "…"
// (U+2026, the face's advance); when not even one character fits with
// the ellipsis, the line is the ellipsis alone. Head and middle truncation
// are modelled as tail truncation. Clipping and wrapping modes drop the
// lines without an ellipsis.
//
// Stateless; thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/NSParagraphStyle.h"
#include "platform/uikit/UIFont.h"

namespace kelvo {

class NSAttributedString;

// One character placed on a line: where it stands in the text (UTF-16
// units) and across the line, from the line's start, in points.
struct TextGlyphBox {
  std::size_t location = 0;
  std::size_t length = 1;
  CGFloat x = 0;
  CGFloat width = 0;
};

struct TextLine {
  // The characters shown on the line (with "…" when truncated), without the
  // line break; none in a measurement's layout (layoutFrame).
  std::string text;
  CGFloat width = 0;
  CGFloat height = 0;
  // Where the line's characters start in the laid-out text, in UTF-16 units
  // (so attributes can be looked up for drawing); the line's characters are
  // consecutive there, apart from an added "…".
  std::size_t location = 0;
  // Past the line's last character (its hanging spaces included, its line
  // break not), in UTF-16 units; `location` for an empty line.
  std::size_t end = 0;
  // The largest ascent and descent on the line (of the font at its position
  // for an empty line); positive, in points.
  CGFloat ascent = 0;
  CGFloat descent = 0;
  // Each character's box across the line, in order (hanging spaces
  // included); filled by layoutFrame only.
  std::vector<TextGlyphBox> glyphs;
};

// A glyph of the typeface placed on a line: across from the line's start
// and down from its baseline, in points; `squeeze` narrows a wide glyph
// into its box (1: as the face draws it).
struct TextGlyph {
  unsigned index = 0;
  CGFloat x = 0;
  CGFloat y = 0;
  CGFloat squeeze = 1;
};

struct TextLayout {
  std::vector<TextLine> lines;
  // Width of the widest line, height of all lines with their spacing.
  CGSize size;
  // The spacing between each two lines, in points (a line's top is the sum
  // of the heights of the lines above it and this much after each).
  CGFloat lineSpacing = 0;
  // Lines were dropped by the line limit.
  bool truncated = false;
};

class TextMetrics {
 public:
  enum class CharacterClass { Wide, Digit, Space, Punctuation, Zero, Letter };

  static CharacterClass classify(char32_t c);
  // The class advance in thousandths of the point size (for characters the
  // face lacks, and all text without a face).
  static int advanceUnits(char32_t c);

  // The sum of the advances of `text` (spaces count even at the end; line
  // breaks measure nothing).
  static CGFloat widthOfString(std::string_view text, const UIFont& font);
  // The glyphs that draw `text` as one line in `font`, placed as measured
  // (characters without a glyph draw nothing); `width`, when given,
  // receives widthOfString's result.
  static std::vector<TextGlyph> glyphRun(std::string_view text, const UIFont& font, CGFloat* width = nullptr);

  // Lays out `text` in one font. `maxWidth` <= 0 or infinite: no wrapping;
  // `maxLines` 0: no limit.
  static TextLayout layout(std::string_view text, const UIFont& font, CGFloat maxWidth, int maxLines,
                           NSLineBreakMode mode, CGFloat lineSpacing = 0);
  // Lays out attributed text; characters without a font use `defaultFont`.
  // The line spacing is the first paragraph style's.
  static TextLayout layout(const NSAttributedString& text, const UIFont& defaultFont, CGFloat maxWidth,
                           int maxLines, NSLineBreakMode mode);
  // Lays out attributed text for the text layout engine (CTFramesetter.h):
  // no line limit, the first paragraph style's line break mode and line
  // spacing, and each line's text and character boxes kept unless
  // `keepGlyphBoxes` is off (a measurement needs neither: its lines carry
  // only their sizes and ranges). Sizes equal layout()'s with the same mode
  // and spacing.
  static TextLayout layoutFrame(const NSAttributedString& text, const UIFont& defaultFont, CGFloat maxWidth,
                                bool keepGlyphBoxes = true);
  // Lays out `text` in one font as layoutFrame does attributed text: no
  // line limit, each line's text and character boxes kept. Sizes equal
  // layout()'s.
  static TextLayout layoutFrame(std::string_view text, const UIFont& font, CGFloat maxWidth);
};

}  // namespace kelvo
