// The collation key of a text in the Chinese order of Text::compareChinese:
// two keys compare bytewise (std::string's <) as their texts compare there,
// so a long list is sorted by making each text's key once instead of
// collating both texts at every comparison. Without collation data the key
// is the text itself (code point order, as compareChinese falls back to).
// Any thread.
#pragma once

#include <string>
#include <string_view>

namespace kelvo::Text {

std::string chineseSortKey(std::string_view text);
// Appends that key to `keys`, so that a list's keys share one buffer.
void appendChineseSortKey(std::string_view text, std::string& keys);

}  // namespace kelvo::Text
