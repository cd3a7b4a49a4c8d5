#include "platform/uikit/NSStringDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/TextDrawing.h"
#include "platform/uikit/TextMetrics.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGraphics.h"

namespace kelvo {

namespace {

UIFont defaultFont() { return UIFont::fontWithName("Helvetica", 12); }

// The number of lines of `lineHeight` that fit in `height` (at least one);
// 0 (no limit) when no height is given.
int linesFitting(CGFloat height, CGFloat lineHeight) {
  if (!(height > 0) || std::isinf(height) || lineHeight <= 0) return 0;
  // A height that is a whole number of lines holds them all, sums of
  // fractions notwithstanding.
  // Callers pass the largest float for "no limit": more lines than an int
  // holds is no limit too.
  const double lines = std::floor(height / lineHeight + 1e-9);
  if (lines >= static_cast<double>(std::numeric_limits<int>::max())) return 0;
  return std::max(1, static_cast<int>(lines));
}

// The lines of `text` wrapped at size.width that fit in size.height (see
// boundingRectWithSize with UsesLineFragmentOrigin).
TextLayout layoutInSize(const NSAttributedString& text, CGSize size, unsigned options) {
  const NSParagraphStyle style = text.firstParagraphStyle();
  NSLineBreakMode mode = style.lineBreakMode;
  const bool truncate = options & NSStringDrawingTruncatesLastVisibleLine;
  if (!truncate && mode != NSLineBreakMode::ByCharWrapping) mode = NSLineBreakMode::ByWordWrapping;
  if (truncate && mode != NSLineBreakMode::ByCharWrapping) mode = NSLineBreakMode::ByTruncatingTail;
  // Line limit from the height: lay out unlimited first, then keep what fits.
  auto layout = TextMetrics::layout(text, defaultFont(), size.width, 0, mode);
  CGFloat used = 0;
  int fit = 0;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const CGFloat next = used + (i > 0 ? style.lineSpacing : 0) + layout.lines[i].height;
    if (i > 0 && size.height > 0 && !std::isinf(size.height) && next > size.height + 1e-9) break;
    used = next;
    ++fit;
  }
  if (static_cast<std::size_t>(fit) < layout.lines.size()) {
    layout = TextMetrics::layout(text, defaultFont(), size.width, fit, mode);
  }
  return layout;
}

}  // namespace

CGRect boundingRectWithSize(std::string_view text, CGSize size, unsigned options,
                            const NSTextAttributes& attributes) {
  NSAttributedString string{std::string(text), attributes};
  return boundingRectWithSize(string, size, options);
}

CGRect boundingRectWithSize(const NSAttributedString& text, CGSize size, unsigned options) {
  const UIFont font = text.attributesAtIndex(0).font.value_or(defaultFont());
  if (!(options & NSStringDrawingUsesLineFragmentOrigin)) {
    const auto layout = TextMetrics::layout(text, defaultFont(), 0, 0, NSLineBreakMode::ByClipping);
    CGFloat width = 0;
    for (const auto& line : layout.lines) width += line.width;
    return CGRectMake(0, -font.ascender(), width, layout.lines.empty() ? 0 : font.lineHeight());
  }
  const TextLayout layout = layoutInSize(text, size, options);
  return CGRectMake(0, 0, layout.size.width, layout.size.height);
}

CGSize sizeWithFont(std::string_view text, const UIFont& font, CGSize size, NSLineBreakMode mode) {
  const int maxLines = linesFitting(size.height, font.lineHeight());
  const auto layout = TextMetrics::layout(text, font, size.width, maxLines, mode);
  return {std::ceil(layout.size.width - 1e-9), std::ceil(layout.size.height - 1e-9)};
}

CGSize sizeWithFont(std::string_view text, const UIFont& font) {
  return sizeWithFont(text, font, CGSizeZero, NSLineBreakMode::ByWordWrapping);
}

CGSize sizeWithAttributes(std::string_view text, const NSTextAttributes& attributes) {
  const CGRect r = boundingRectWithSize(text, {0, 0}, NSStringDrawingUsesLineFragmentOrigin, attributes);
  return r.size;
}

void drawInRect(const NSAttributedString& text, CGRect rect) {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context || text.string().empty()) return;
  const TextLayout layout =
      layoutInSize(text, rect.size, NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingTruncatesLastVisibleLine);
  NSTextAttributes defaults;
  defaults.font = defaultFont();
  defaults.foregroundColor = UIColor::blackColor();
  TextDrawing::drawLayout(*context, layout, rect, text.firstParagraphStyle().alignment, defaults, &text);
}

void drawInRect(std::string_view text, CGRect rect, const NSTextAttributes& attributes) {
  drawInRect(NSAttributedString{std::string(text), attributes}, rect);
}

void drawAtPoint(std::string_view text, CGPoint point, const NSTextAttributes& attributes) {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context || text.empty()) return;
  const NSAttributedString string{std::string(text), attributes};
  const TextLayout layout = TextMetrics::layout(string, defaultFont(), 0, 0, NSLineBreakMode::ByClipping);
  NSTextAttributes defaults;
  defaults.font = defaultFont();
  defaults.foregroundColor = UIColor::blackColor();
  TextDrawing::drawLayout(*context, layout, CGRectMake(point.x, point.y, layout.size.width, layout.size.height),
                          NSTextAlignment::Left, defaults, &string);
}

}  // namespace kelvo
