#include "platform/uikit/UIKeyInput.h"

#include <algorithm>
#include <cstdint>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "platform/foundation/Text.h"
#include "platform/foundation/TextReplacement.h"

namespace kelvo {

NSRange rangeForDeleteBackward(const std::string& text, NSRange selection) {
  if (selection.length > 0) return selection;
  if (selection.location == 0) return NSMakeRange(0, 0);
  const std::string prefix = Text::substringToUtf16Index(text, selection.location);
  // The prefix read character by character, as its length is counted: an
  // ill-formed sequence (a lone lead or continuation byte, a cut-off
  // character) is one unit, so the last character never claims more units
  // than the prefix has.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(prefix.data());
  const auto length = static_cast<std::int32_t>(prefix.size());
  std::size_t end = 0, units = 0;
  for (std::int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    units = c >= 0 ? static_cast<std::size_t>(U16_LENGTH(c)) : 1;
    end += units;
  }
  return NSMakeRange(end - units, units);
}

NSRange editableRange(const std::string& text, NSRange range) {
  const std::size_t start = Text::replacementCutIndex(text, range.location);
  const std::size_t asked = range.length > NSNotFound - range.location ? NSNotFound : NSMaxRange(range);
  const std::size_t end = std::max(start, Text::replacementCutIndex(text, asked));
  return NSMakeRange(start, end - start);
}

}  // namespace kelvo
