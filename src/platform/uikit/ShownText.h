// What a view that shows text from elsewhere (a server, another user) draws
// of it: NUL and the controls that embed, override or isolate a direction
// (U+202A..U+202E, U+2066..U+2069) are dropped, so a name or message cannot
// turn round or reorder what stands beside it, nor carry a NUL into the
// drawing. The text is read as characters first: each ill-formed UTF-8
// sequence becomes one U+FFFD, so that no bytes join into a character once
// their neighbour is gone. Labels and the rich text views share it.
// Stateless; any thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/uikit/NSAttributedString.h"

namespace kelvo {

std::string shownText(std::string_view text);
// The same for a text with attributes: each dropped character leaves its
// run, the rest keep theirs.
NSAttributedString shownText(NSAttributedString text);

// What a text input holds of a text it is given (typed, pasted or set from
// code): only the mending, each ill-formed sequence one U+FFFD, nothing
// dropped. Its lengths then stay what they were counted as, and no bytes
// join into a character when the one between them is deleted.
std::string editableText(std::string_view text);
NSAttributedString editableText(NSAttributedString text);

}  // namespace kelvo
