#include "foundation/util/StringStyle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Text.h"

namespace kelvo::StringStyle {
namespace {

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether `text` is a URL string the platform's URL parser takes: only the
// characters RFC 3986 allows, and each "%" starting an escape.
bool isUrlText(std::string_view text) {
  if (text.empty()) return false;
  static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alnum || kAllowed.find(c) != std::string_view::npos) continue;
    if (c == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2])) {
      i += 2;
      continue;
    }
    return false;
  }
  return true;
}

// A URL split around its path extension: `stem` (everything before the "."
// of the extension, or the whole path when it has none), `extension` (without
// the dot) and `rest` (the query and fragment, with their "?" or "#").
struct PictureAddress {
  std::string_view stem;
  std::string_view extension;
  std::string_view rest;
};

std::optional<PictureAddress> splitAddress(std::string_view url) {
  if (!isUrlText(url)) return std::nullopt;
  const std::size_t pathEnd = std::min(url.find_first_of("?#"), url.size());
  const std::string_view beforeQuery = url.substr(0, pathEnd);
  // The path begins after "scheme://authority"; without "://" the text is a
  // relative path as a whole.
  std::size_t pathStart = 0;
  if (const std::size_t schemeEnd = beforeQuery.find("://"); schemeEnd != std::string_view::npos) {
    pathStart = std::min(beforeQuery.find('/', schemeEnd + 3), beforeQuery.size());
  }
  const std::size_t lastSlash = beforeQuery.rfind('/');
  const std::size_t nameStart =
      (lastSlash == std::string_view::npos || lastSlash < pathStart) ? pathStart : lastSlash + 1;
  const std::string_view name = beforeQuery.substr(nameStart);
  const std::size_t dot = name.rfind('.');
  PictureAddress address{beforeQuery, {}, url.substr(pathEnd)};
  // A name starting with its only dot (".jpg") has no extension.
  if (dot != std::string_view::npos && dot > 0) {
    address.stem = beforeQuery.substr(0, nameStart + dot);
    address.extension = name.substr(dot + 1);
  }
  return address;
}

}  // namespace

std::optional<std::string> getShortURLStringWithType(std::string_view url, int type) {
  const auto address = splitAddress(url);
  if (!address) return std::nullopt;
  std::string variant(address->stem);
  variant += "_" + std::to_string(type) + ".";
  variant += address->extension;
  variant += address->rest;
  return variant;
}

std::string getOringinURLString(std::string_view url) {
  const auto address = splitAddress(url);
  if (!address) return std::string(url);
  std::string_view stem = address->stem;
  if (stem.ends_with("_1") || stem.ends_with("_2") || stem.ends_with("_3")) stem.remove_suffix(2);
  std::string original(stem);
  original += ".";
  original += address->extension;
  original += address->rest;
  return original;
}

std::string getFilterString(std::string_view text) {
  std::string filtered(text);
  // Everything before `open` is free of "<", so each pass finds the first
  // "<" of the whole text as it stands.
  std::size_t open = filtered.find('<');
  while (open != std::string::npos) {
    const std::size_t close = filtered.find('>', open);
    // A lone "<" (as in "a<b") is text, not a tag: keep it and the rest.
    if (close == std::string::npos) break;
    filtered.erase(open, close - open + 1);
    open = filtered.find('<', open);
  }
  static constexpr std::string_view kNbsp = "&nbsp;";
  for (std::size_t at = filtered.find(kNbsp); at != std::string::npos; at = filtered.find(kNbsp, at)) {
    filtered.erase(at, kNbsp.size());
  }
  return filtered;
}

std::string stringByReplacingHTMLChars(std::string_view text) { return Text::decodeHtmlEntities(text); }

std::string stringByMaxLength(std::string_view text, std::int64_t maxLength) {
  if (maxLength < 0) {
    throw Exception(kRangeException, "stringByMaxLength: length " + std::to_string(maxLength) + " out of bounds");
  }
  if (static_cast<std::int64_t>(Text::utf16Length(text)) <= maxLength) return std::string(text);
  return Text::substringToUtf16Index(text, static_cast<std::size_t>(maxLength)) + "...";
}

std::int64_t getByteLength(std::string_view text) { return static_cast<std::int64_t>(Text::gb18030Length(text)); }

}  // namespace kelvo::StringStyle
