// A forward-only reader over one text, as the platform's scanner: before
// each scanning step it skips whitespace and newlines (the set of
// Text::trimWhitespaceAndNewlines), and it reports the end once nothing but
// such characters is left. Positions are byte offsets into the UTF-8 text.
// A plain value; one thread at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

class NSScanner {
 public:
  explicit NSScanner(std::string text) : text_(std::move(text)) {}

  const std::string& string() const { return text_; }
  // Byte offset of the next character to read.
  std::size_t scanLocation() const { return location_; }
  // Clamped to the text's size.
  void setScanLocation(std::size_t location) { location_ = location < text_.size() ? location : text_.size(); }

  // Nothing but whitespace and newlines left.
  bool isAtEnd() const;
  // Skips, then reads up to (not including) the next `stop`, or to the end
  // when none follows, into `into` (replaced). False, with nothing read and
  // `into` untouched, when `stop` follows at once or nothing is left.
  bool scanUpToString(std::string_view stop, std::string* into);
  // Skips, then steps over `expected` when the text goes on with it.
  bool scanString(std::string_view expected);

 private:
  void skip();

  std::string text_;
  std::size_t location_ = 0;
};

}  // namespace kelvo
