#include "platform/uikit/ShownText.h"

#include <cstddef>
#include <vector>

namespace kelvo {

namespace {

// Whether the UTF-8 sequence at `text[i]` is a control that embeds,
// overrides or isolates a direction (U+202A..U+202E, U+2066..U+2069).
bool isDirectionControlAt(std::string_view text, std::size_t i) {
  if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xE2) return false;
  const auto second = static_cast<unsigned char>(text[i + 1]);
  const auto third = static_cast<unsigned char>(text[i + 2]);
  return (second == 0x80 && third >= 0xAA && third <= 0xAE) || (second == 0x81 && third >= 0xA6 && third <= 0xA9);
}

}  // namespace

std::string shownText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  // Copied a stretch at a time: a dropped character starts with one of two
  // bytes, which most texts hold rarely or never.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\0' && c != '\xE2') continue;
    const std::size_t length = c == '\0' ? 1 : isDirectionControlAt(text, i) ? 3 : 0;
    if (length == 0) continue;
    shown.append(text, kept, i - kept);
    i += length - 1;
    kept = i + 1;
  }
  shown.append(text, kept);
  return shown;
}

// Both kinds of dropped character are one UTF-16 unit.
NSAttributedString shownText(NSAttributedString text) {
  const std::string& plain = text.string();
  std::vector<std::size_t> dropped;  // UTF-16 indices
  std::size_t unit = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const auto byte = static_cast<unsigned char>(plain[i]);
    if ((byte & 0xC0) == 0x80) continue;  // inside a character
    if (byte == 0 || isDirectionControlAt(plain, i)) dropped.push_back(unit);
    unit += byte >= 0xF0 ? 2 : 1;
  }
  for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) text.replaceCharactersInRange(NSMakeRange(*it, 1), "");
  return text;
}

}  // namespace kelvo
