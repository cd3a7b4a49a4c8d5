#include "platform/uikit/ShownText.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace kelvo {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// NUL and the controls that embed, override or isolate a direction
// (U+202A..U+202E, U+2066..U+2069).
bool isDropped(UChar32 c) { return c == 0 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

// Walks `text` a character at a time, as the text measures count them: an
// ill-formed sequence is one U+FFFD (one UTF-16 unit). Deciding on decoded
// characters, never on bytes, keeps bytes that are not UTF-8 from joining
// into a dropped character's neighbours once it is gone. `visit(start, end,
// c)` gets each character's bytes, c < 0 for an ill-formed sequence.
template <typename Visit>
void forEachCharacter(std::string_view text, Visit&& visit) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t i = 0;
  while (i < length) {
    const std::int32_t start = i;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    visit(static_cast<std::size_t>(start), static_cast<std::size_t>(i), c);
  }
}

// The text with each ill-formed sequence mended and, when `drops`, each
// dropped character gone.
std::string mended(std::string_view text, bool drops) {
  std::string shown;
  shown.reserve(text.size());
  // Copied a stretch at a time: most texts hold no character to drop or mend.
  std::size_t kept = 0;
  forEachCharacter(text, [&](std::size_t start, std::size_t end, UChar32 c) {
    if (c >= 0 && !(drops && isDropped(c))) return;
    shown.append(text, kept, start - kept);
    if (c < 0) shown.append(kReplacementCharacter);
    kept = end;
  });
  shown.append(text, kept);
  return shown;
}

NSAttributedString mended(NSAttributedString text, bool drops) {
  struct Change {
    std::size_t unit;
    bool mends;  // an ill-formed sequence becomes U+FFFD; otherwise dropped
  };
  std::vector<Change> changes;
  std::size_t unit = 0;
  forEachCharacter(text.string(), [&](std::size_t, std::size_t, UChar32 c) {
    if (c < 0 || (drops && isDropped(c))) changes.push_back({unit, c < 0});
    unit += c < 0 ? 1 : static_cast<std::size_t>(U16_LENGTH(c));
  });
  // From the end, so that the units before each change stay where they are.
  for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
    text.replaceCharactersInRange(NSMakeRange(it->unit, 1),
                                  it->mends ? std::string(kReplacementCharacter) : std::string());
  }
  return text;
}

}  // namespace

std::string shownText(std::string_view text) { return mended(text, true); }

NSAttributedString shownText(NSAttributedString text) { return mended(std::move(text), true); }

std::string editableText(std::string_view text) { return mended(text, false); }

NSAttributedString editableText(NSAttributedString text) { return mended(std::move(text), false); }

}  // namespace kelvo
