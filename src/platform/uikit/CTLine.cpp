/*
 * Wraps one line of a shared TextLayout and derives runs, bounds and offsets from its glyphs.
 * glyphRuns groups glyphs by the text's attribute stretches and caches the result; draw walks
 * those runs and hands each one's characters to TextDrawing at the run's offset.
 */
#include "platform/uikit/CTLine.h"

#include <algorithm>

#include "platform/foundation/Text.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/CTRunDelegate.h"
#include "platform/uikit/TextDrawing.h"

namespace kelvo {

CTLine::CTLine(std::shared_ptr<const NSAttributedString> text, std::shared_ptr<const TextLayout> layout,
               std::size_t index, UIFont defaultFont)
    : text_(std::move(text)),
      layout_(std::move(layout)),
      line_(layout_->lines.at(index)),
      defaultFont_(std::move(defaultFont)) {}

const std::vector<CTRun>& CTLine::glyphRuns() const {
  if (runs_) return *runs_;
  runs_.emplace();
  // Consecutive characters with equal attributes make one run.
  std::size_t i = 0;
  const auto& glyphs = line_.glyphs;
  while (i < glyphs.size()) {
    NSRange stretch;
    NSTextAttributes attributes = text_->attributesAtIndex(glyphs[i].location, stretch);
    std::size_t j = i + 1;
    while (j < glyphs.size() && glyphs[j].location < NSMaxRange(stretch)) ++j;
    CTTypographicBounds bounds;
    if (attributes.runDelegate) {
      bounds.ascent = attributes.runDelegate->ascent();
      bounds.descent = attributes.runDelegate->descent();
    } else {
      const UIFont font = attributes.font.value_or(defaultFont_);
      bounds.ascent = font.ascender();
      // Negated so the descent comes out positive, as CTTypographicBounds keeps it.
      bounds.descent = -font.descender();
    }
    for (std::size_t k = i; k < j; ++k) bounds.width += glyphs[k].width;
    const std::size_t location = glyphs[i].location;
    const std::size_t end = glyphs[j - 1].location + glyphs[j - 1].length;
    runs_->emplace_back(NSMakeRange(location, end - location), std::move(attributes), glyphs[i].x, bounds);
    i = j;
  }
  return *runs_;
}

CTTypographicBounds CTLine::typographicBounds() const {
  return CTTypographicBounds{line_.width, line_.ascent, line_.descent, 0};
}

CGFloat CTLine::offsetForStringIndex(std::size_t index) const {
  if (line_.glyphs.empty() || index <= line_.glyphs.front().location) return 0;
  for (const auto& g : line_.glyphs) {
    // Answers with the x of the first glyph at or after index; e.g. glyphs at 4, 5 and 6 with
    // index 5 answer the second glyph's x.
    if (g.location >= index) return g.x;
  }
  const auto& last = line_.glyphs.back();
  return last.x + last.width;
}

void CTLine::draw(CGContext& context, CGPoint origin) const {
  NSTextAttributes defaults;
  defaults.font = defaultFont_;
  for (const CTRun& run : glyphRuns()) {
    if (run.attributes().runDelegate) continue;
    const std::string characters =
        Text::substringWithUtf16Range(text_->string(), run.stringRange().location, run.stringRange().length);
    TextDrawing::drawRun(context, characters, run.attributes(), defaults, origin.x + run.offset(), origin.y);
  }
}

}  // namespace kelvo
