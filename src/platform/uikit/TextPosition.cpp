#include "platform/uikit/TextPosition.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Text.h"

namespace kelvo {

namespace {

// The boundary of `line` nearest to `x`, each where the caret stands there:
// after the last character box before it, or the width of the line's text
// before it where the layout keeps no boxes.
std::size_t nearestBoundary(const TextLine& line, std::string_view text, const UIFont& font, CGFloat x) {
  const std::string characters = Text::substringWithUtf16Range(text, line.location, line.end - line.location);
  const std::vector<std::string_view> composed = Text::composedCharacters(characters);
  // Boundary k stands after the first k composed characters.
  std::vector<std::size_t> bytes{0}, units{line.location};
  for (const auto& c : composed) {
    bytes.push_back(bytes.back() + c.size());
    units.push_back(units.back() + Text::utf16Length(c));
  }
  auto at = [&](std::size_t k) {
    if (line.glyphs.empty()) return TextMetrics::widthOfString(std::string_view(characters).substr(0, bytes[k]), font);
    CGFloat end = 0;
    for (const TextGlyphBox& box : line.glyphs) {
      if (box.location >= units[k]) break;
      end = box.x + box.width;
    }
    return end;
  };
  // The widths grow with k: the first boundary at or past x, or the one
  // before it, whichever is nearer (the one before on a tie).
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
  const std::size_t count = layout.lines.size();
  const CGFloat spacing = layout.lineSpacing;
  CGFloat top = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const TextLine& line = layout.lines[i];
    const bool last = i + 1 == count;
    if (last && point.y >= top + line.height) return length;
    if (last || point.y < top + line.height + spacing) {
      return nearestBoundary(line, text, font, point.x);
    }
    top += line.height + spacing;
  }
  return length;
}

}  // namespace kelvo
