// Text helpers of the shared style layer: the size variants of a picture
// address ("a.jpg" <-> "a_2.jpg"), markup removal for list previews, HTML
// entities, cutting a text to a length with "...", and the GB18030 byte
// length the server limits names by. Stateless functions; any thread.
// Texts are UTF-8; lengths count UTF-16 units unless said otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo::StringStyle {

// The address of the picture's size variant `type`: the address without its
// file extension, then "_<type>.<extension>" (type 2 turns ".../a.jpg" into
// ".../a_2.jpg"). The extension is that of the path's last component; a query
// or fragment stays after the new name. nullopt for text that is no URL
// (empty, blanks, non-ASCII or other characters a URL cannot hold, a "%" not
// followed by two hex digits).
std::optional<std::string> getShortURLStringWithType(std::string_view url, int type);
// The full-size picture's address: the address without its extension, less a
// trailing "_1", "_2" or "_3", then "." and the extension (".../a_2.jpg" ->
// ".../a.jpg"; ".../a_4.jpg" stays). Text that is no URL comes back unchanged.
std::string getOringinURLString(std::string_view url);

// The text with markup removed: each "<" through the first ">" after it goes,
// then every "&nbsp;". A "<" with no ">" after it (maths text such as "a<b")
// ends the removal there: it and the rest of the text are kept.
std::string getFilterString(std::string_view text);
// The text with HTML character entities ("&amp;", "&#20320;"...) replaced by
// their characters.
std::string stringByReplacingHTMLChars(std::string_view text);
// The text itself when it has at most `maxLength` characters (UTF-16 units),
// else its first `maxLength` units followed by "..." (a character is never
// split: a cut inside a surrogate pair keeps the pair out). Throws
// kelvo::Exception (NSRangeException) for a negative `maxLength`.
std::string stringByMaxLength(std::string_view text, std::int64_t maxLength);
// The length in bytes of the text in GB18030.
std::int64_t getByteLength(std::string_view text);

}  // namespace kelvo::StringStyle
