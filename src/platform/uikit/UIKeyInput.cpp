#include "platform/uikit/UIKeyInput.h"

#include "platform/foundation/Text.h"

namespace kelvo {

NSRange rangeForDeleteBackward(const std::string& text, NSRange selection) {
  if (selection.length > 0) return selection;
  if (selection.location == 0) return NSMakeRange(0, 0);
  const std::string prefix = Text::substringToUtf16Index(text, selection.location);
  if (prefix.empty()) return NSMakeRange(0, 0);
  std::size_t i = prefix.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(prefix[i]) & 0xC0) == 0x80) --i;
  const std::size_t units = static_cast<unsigned char>(prefix[i]) >= 0xF0 ? 2 : 1;
  const std::size_t end = Text::utf16Length(prefix);
  return NSMakeRange(end - units, units);
}

}  // namespace kelvo
