/*
 * Lays out an attributed string once per width through TextMetrics::layoutFrame and answers sizes,
 * line counts and frames from that kept layout. layoutForWidth is the single route to the layout:
 * it normalises the width, redoes the layout when the width changes or glyph boxes are newly
 * needed, and keeps the result in the mutable cache. Measuring and framing then walk the same
 * lines, with the first paragraph's line spacing between them.
 */
#include "platform/uikit/CTFramesetter.h"

#include <cmath>
#include <limits>

#include "platform/uikit/CTFrame.h"
#include "platform/uikit/CTLine.h"
#include "platform/uikit/NSAttributedString.h"

namespace kelvo {

namespace {

// Sums of fractions must not decide whether a line fits.
constexpr CGFloat kFitSlack = 1e-9;

// Zero, negative, NaN and infinite widths all become infinity, so every "no limit" input lands on
// the same cache key.
CGFloat unlimitedWhenNotPositive(CGFloat value) {
  return value > 0 && std::isfinite(value) ? value : std::numeric_limits<CGFloat>::infinity();
}

}  // namespace

CTFramesetter::CTFramesetter(std::shared_ptr<const NSAttributedString> text, UIFont defaultFont)
    : text_(std::move(text)), defaultFont_(std::move(defaultFont)) {}

std::shared_ptr<CTFramesetter> CTFramesetter::createWithAttributedString(const NSAttributedString& text,
                                                                         const UIFont& defaultFont) {
  return std::shared_ptr<CTFramesetter>(
      new CTFramesetter(std::make_shared<const NSAttributedString>(text), defaultFont));
}

std::shared_ptr<CTFramesetter> CTFramesetter::createWithAttributedString(
    std::shared_ptr<const NSAttributedString> text, const UIFont& defaultFont) {
  return std::shared_ptr<CTFramesetter>(new CTFramesetter(std::move(text), defaultFont));
}

const std::shared_ptr<const TextLayout>& CTFramesetter::layoutForWidth(CGFloat width, bool withGlyphBoxes) const {
  width = unlimitedWhenNotPositive(width);
  // A measurement lays out without character boxes; a frame needs them, so
  // a layout kept without them is redone once for the first frame.
  if (!cachedWidth_ || *cachedWidth_ != width || (withGlyphBoxes && !cachedHasGlyphBoxes_)) {
    // Replacing cached_ leaves frames already made intact: their lines hold their own share of the
    // old layout.
    cached_ = std::make_shared<const TextLayout>(TextMetrics::layoutFrame(*text_, defaultFont_, width, withGlyphBoxes));
    cachedWidth_ = width;
    cachedHasGlyphBoxes_ = withGlyphBoxes;
  }
  return cached_;
}

CGSize CTFramesetter::suggestFrameSizeWithConstraints(CGSize constraints) const {
  const TextLayout& layout = *layoutForWidth(constraints.width, false);
  const CGFloat limit = unlimitedWhenNotPositive(constraints.height);
  const CGFloat spacing = text_->firstParagraphStyle().lineSpacing;
  // Summed as TextMetrics sums, so plain text measures to the same bits.
  CGSize size;
  CGFloat heights = 0;
  std::size_t count = 0;
  for (const TextLine& line : layout.lines) {
    // The bottom this line would reach with spacing after each earlier line; the first line is
    // always taken. Heights 10, 10, 10, spacing 2 and limit 25 give bottoms 10, 22 and 34, so two
    // lines fit and the height is 20 + 2 = 22.
    const CGFloat bottom = heights + line.height + spacing * static_cast<CGFloat>(count);
    if (count > 0 && bottom > limit + kFitSlack) break;
    size.width = std::max(size.width, line.width);
    heights += line.height;
    ++count;
  }
  if (count > 1) heights += spacing * static_cast<CGFloat>(count - 1);
  size.height = heights;
  return size;
}

std::size_t CTFramesetter::lineCountForWidth(CGFloat width) const {
  return layoutForWidth(width, false)->lines.size();
}

std::shared_ptr<CTFrame> CTFramesetter::createFrame(CGRect rect) const {
  // Copied, not bound by reference, so the lines keep this layout even if a later call replaces
  // the cache.
  const auto layout = layoutForWidth(rect.size.width, true);
  const CGFloat height = unlimitedWhenNotPositive(rect.size.height);
  const CGFloat spacing = text_->firstParagraphStyle().lineSpacing;
  std::vector<std::shared_ptr<CTLine>> lines;
  std::vector<CGPoint> origins;
  CGFloat top = 0;
  for (std::size_t i = 0; i < layout->lines.size(); ++i) {
    const TextLine& line = layout->lines[i];
    // Unlike measuring, even the first line is dropped when it is taller than the rectangle, so a
    // frame can have no lines.
    if (top + line.height > height + kFitSlack) break;
    origins.push_back(CGPointMake(0, height - top - line.ascent));
    lines.push_back(std::make_shared<CTLine>(text_, layout, i, defaultFont_));
    top += line.height + spacing;
  }
  return std::make_shared<CTFrame>(rect, std::move(lines), std::move(origins));
}

}  // namespace kelvo
