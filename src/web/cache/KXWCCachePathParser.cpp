#include "web/cache/KXWCCachePathParser.h"

#include <string_view>

namespace kelvo {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The server's target address decides where a download is written, so a
// segment that walks up or names the folder itself must never become a path.
bool isSafeRelativePath(std::string_view path) {
  const std::size_t queryStart = path.find_first_of("?#");
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = path.find('/', begin);
    const std::string_view segment = path.substr(begin, end == std::string_view::npos ? path.size() - begin : end - begin);
    const bool inPath = queryStart == std::string_view::npos || begin + segment.size() <= queryStart;
    if (segment == "." || segment == "..") return false;
    if (inPath && segment.empty()) return false;
    if (end == std::string_view::npos) return true;
    begin = end + 1;
  }
}

}  // namespace

std::optional<std::string> KXWCCachePathParser::pathComponentFromURL(const std::string& url) {
  std::string_view path = url;
  if (startsWith(path, "http://")) {
    path.remove_prefix(7);
  } else if (startsWith(path, "https://")) {
    path.remove_prefix(8);
  }
  if (path.empty() || path.find('\0') != std::string_view::npos || !isSafeRelativePath(path)) return std::nullopt;
  return std::string(path);
}

}  // namespace kelvo
