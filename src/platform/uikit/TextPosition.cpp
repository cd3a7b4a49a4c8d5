#include "platform/uikit/TextPosition.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Text.h"

namespace kelvo {

namespace {

// The boundary of `line` nearest to `x` from the character boxes the
// layout kept for it.
std::size_t nearestBoxBoundary(const TextLine& line, CGFloat x) {
  std::size_t best = line.location;
  CGFloat distance = std::fabs(x);
  for (const TextGlyphBox& box : line.glyphs) {
    for (const auto& [index, at] : {std::pair{box.location, box.x}, std::pair{box.location + box.length, box.x + box.width}}) {
      if (std::fabs(x - at) < distance) {
        best = index;
        distance = std::fabs(x - at);
      }
    }
  }
  return std::min(best, line.end);
}

// The boundary of `line` nearest to `x`, each measured as the caret stands
// there: the width of the line's text before it.
std::size_t nearestMeasuredBoundary(const TextLine& line, std::string_view text, const UIFont& font, CGFloat x) {
  const std::string characters = Text::substringWithUtf16Range(text, line.location, line.end - line.location);
  const std::vector<std::string_view> composed = Text::composedCharacters(characters);
  // Boundary k stands after the first k composed characters.
  std::vector<std::size_t> bytes{0}, units{line.location};
  for (const auto& c : composed) {
    bytes.push_back(bytes.back() + c.size());
    units.push_back(units.back() + Text::utf16Length(c));
  }
  auto at = [&](std::size_t k) { return TextMetrics::widthOfString(std::string_view(characters).substr(0, bytes[k]), font); };
  // The widths grow with k: the first boundary at or past x, or the one
  // before it, whichever is nearer (the one before on a tie, as the boxes).
  std::size_t low = 0, high = composed.size();
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    if (at(mid) < x) low = mid + 1;
    else high = mid;
  }
  if (low > 0 && x - at(low - 1) <= at(low) - x) --low;
  return std::min(units[low], line.end);
}

}  // namespace

std::size_t characterIndexAtPoint(const TextLayout& layout, std::string_view text, const UIFont& font, CGPoint point) {
  const std::size_t length = Text::utf16Length(text);
  if (layout.lines.empty()) return length;
  // The layout's height holds the spacing between lines beside their own.
  CGFloat heights = 0;
  for (const TextLine& line : layout.lines) heights += line.height;
  const std::size_t count = layout.lines.size();
  const CGFloat spacing = count > 1 ? std::max<CGFloat>(0, (layout.size.height - heights) / (count - 1)) : 0;
  CGFloat top = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const TextLine& line = layout.lines[i];
    const bool last = i + 1 == count;
    if (last && point.y >= top + line.height) return length;
    if (last || point.y < top + line.height + spacing) {
      return line.glyphs.empty() ? nearestMeasuredBoundary(line, text, font, point.x)
                                 : nearestBoxBoundary(line, point.x);
    }
    top += line.height + spacing;
  }
  return length;
}

}  // namespace kelvo
