#include "platform/foundation/Url.h"

#include <algorithm>
#include <cctype>

namespace kelvo {
namespace {

bool isSchemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

std::string lowered(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
  // Blanks and control characters must be escaped in a URL.
  if (std::any_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
      })) {
    return std::nullopt;
  }
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])) ||
      !std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), isSchemeChar)) {
    return std::nullopt;
  }
  Url url;
  url.scheme = lowered(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 1);

  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);

    std::string_view host;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
      std::size_t close = authority.find(']');
      if (close == std::string_view::npos) return std::nullopt;
      host = authority.substr(1, close - 1);
      std::string_view after = authority.substr(close + 1);
      if (!after.empty()) {
        if (after.front() != ':') return std::nullopt;
        port = after.substr(1);
      }
    } else {
      std::size_t portColon = authority.find(':');
      host = authority.substr(0, portColon);
      if (portColon != std::string_view::npos) port = authority.substr(portColon + 1);
    }
    if (!port.empty()) {
      if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
      }
      url.port = std::stoi(std::string(port));
      if (url.port > 65535) return std::nullopt;
    }
    url.host = lowered(host);
  }
  if ((url.scheme == "http" || url.scheme == "https") && url.host.empty()) return std::nullopt;

  std::size_t fragmentStart = rest.find('#');
  if (fragmentStart != std::string_view::npos) {
    url.fragment = std::string(rest.substr(fragmentStart + 1));
    rest = rest.substr(0, fragmentStart);
  }
  std::size_t queryStart = rest.find('?');
  if (queryStart != std::string_view::npos) {
    url.query = std::string(rest.substr(queryStart + 1));
    rest = rest.substr(0, queryStart);
  }
  url.path = std::string(rest);
  return url;
}

}  // namespace kelvo
