// Replacing a range of a text as an editor does: text fields, text views,
// attributed texts and the screens that check an edit before it is made.
// Unlike the cuts of Text.h, which never split a composed character (they
// shorten texts for display and sharing), a replacement takes exactly the
// units it is given. Stateless; thread-safe. Texts are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo::Text {

// The text with the UTF-16 units [location, location + length) replaced by
// `replacement`. Both ends are clamped to the text but not moved to the start
// of a composed character: replacing the "e" of "e\u0301" keeps the accent.
// Only an end inside a surrogate pair moves back to before the pair.
std::string replacingUtf16Range(std::string_view utf8, std::size_t location, std::size_t length,
                                std::string_view replacement);
// The UTF-16 index at which replacingUtf16Range cuts for `utf16Index`:
// clamped to the text, and moved back to before a surrogate pair it falls
// inside.
std::size_t replacementCutIndex(std::string_view utf8, std::size_t utf16Index);

}  // namespace kelvo::Text
