// What the keyboard types into: the text field and the text view. The
// event simulator and the host type through it. Main thread only.
#pragma once

#include <string>

#include "platform/uikit/NSRange.h"

namespace kelvo {

class UIKeyInput {
 public:
  virtual ~UIKeyInput() = default;
  virtual bool hasText() const = 0;
  // One key press (or a paste): "\n" is the return key.
  virtual void insertText(const std::string& text) = 0;
  virtual void deleteBackward() = 0;
};

// The UTF-16 range the delete key removes from `text`: the selection, else
// the whole character before the caret (two units for a surrogate pair, one
// for an ill-formed UTF-8 sequence, as Text::utf16Length counts it); empty at
// the start. Never reaches before the text's start.
NSRange rangeForDeleteBackward(const std::string& text, NSRange selection);

// `range` as an edit of `text` takes it: both ends clamped to the text and
// moved back to before a surrogate pair they fall inside, where the text's
// replacement cuts, so an attributed copy of the text takes it alike.
NSRange editableRange(const std::string& text, NSRange range);

}  // namespace kelvo
