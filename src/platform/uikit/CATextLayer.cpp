#include "platform/uikit/CATextLayer.h"

#include <vector>

#include "platform/foundation/Text.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIFont.h"

namespace kelvo {
namespace {

constexpr const char* kEllipsis = "…";

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

std::vector<std::string> CATextLayer::displayedLines() const {
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(fontSize_);
  const double width = bounds().size.width;
  const auto fits = [&](const std::string& line) { return sizeWithAttributes(line, attributes).width <= width; };
  std::vector<std::string> lines = splitLines(string_);
  if (truncationMode_ == kCATruncationNone) return lines;
  for (std::string& line : lines) {
    if (fits(line)) continue;
    // Drop units from the chosen end (or both sides of the middle) until
    // the line with its ellipsis fits.
    const std::size_t length = Text::utf16Length(line);
    std::string shortened = kEllipsis;
    for (std::size_t keep = length; keep-- > 0;) {
      if (truncationMode_ == kCATruncationStart) {
        shortened = kEllipsis + Text::substringFromUtf16Index(line, length - keep);
      } else if (truncationMode_ == kCATruncationEnd) {
        shortened = Text::substringToUtf16Index(line, keep) + kEllipsis;
      } else {
        const std::size_t head = (keep + 1) / 2;
        shortened = Text::substringToUtf16Index(line, head) + kEllipsis +
                    Text::substringFromUtf16Index(line, length - (keep - head));
      }
      if (fits(shortened)) break;
    }
    line = shortened;
  }
  return lines;
}

void CATextLayer::drawText(const std::shared_ptr<CGContext>& context) const {
  if (!context || string_.empty()) return;
  UIGraphicsPushContext(context);
  NSTextAttributes attributes;
  const UIFont font = UIFont::systemFontOfSize(fontSize_);
  attributes.font = font;
  attributes.foregroundColor = foregroundColor_;
  const CGRect area = bounds();
  double y = area.origin.y;
  for (const std::string& line : displayedLines()) {
    const CGSize size = sizeWithAttributes(line, attributes);
    double x = area.origin.x;
    if (alignmentMode_ == kCAAlignmentCenter) x += (area.size.width - size.width) / 2;
    if (alignmentMode_ == kCAAlignmentRight) x += area.size.width - size.width;
    drawAtPoint(line, CGPointMake(x, y), attributes);
    y += size.height;
  }
  UIGraphicsPopContext();
}

}  // namespace kelvo
