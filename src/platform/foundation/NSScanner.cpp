/*
 * Each scanning step first skips whitespace and newlines from location_, and moves location_ only
 * when it succeeds.
 */
#include "platform/foundation/NSScanner.h"

#include "platform/foundation/Text.h"

namespace kelvo {

bool NSScanner::isAtEnd() const { return Text::skipWhitespaceAndNewlines(text_, location_) >= text_.size(); }

void NSScanner::skip() { location_ = Text::skipWhitespaceAndNewlines(text_, location_); }

bool NSScanner::scanUpToString(std::string_view stop, std::string* into) {
  skip();
  if (location_ >= text_.size()) return false;
  // An empty stop never matches, so the rest of the text is read.
  std::size_t found = stop.empty() ? std::string::npos : text_.find(stop, location_);
  if (found == std::string::npos) found = text_.size();
  if (found == location_) return false;
  if (into) into->assign(text_, location_, found - location_);
  location_ = found;
  return true;
}

bool NSScanner::scanString(std::string_view expected) {
  skip();
  // An empty expected string always fails. Remaining text shorter than expected fails the
  // comparison.
  if (std::string_view(text_).substr(location_).substr(0, expected.size()) != expected || expected.empty()) {
    return false;
  }
  location_ += expected.size();
  return true;
}

}  // namespace kelvo
