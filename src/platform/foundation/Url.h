// A URL taken apart: scheme, host, port, path, query and fragment, as the
// cookie store and the HTTP client need them. A plain value; thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

struct Url {
  // Lower-cased ("https").
  std::string scheme;
  // Lower-cased; without the brackets of an IPv6 literal; empty for URLs
  // without an authority ("file:///tmp/x", "mailto:a@b").
  std::string host;
  // 0 when the URL names no port.
  int port = 0;
  // As written, percent escapes kept; empty when the URL has none (an
  // "http://host" URL means "/").
  std::string path;
  // Without the "?"; empty when absent.
  std::string query;
  // Without the "#"; empty when absent.
  std::string fragment;

  // nullopt for text that is not an absolute URL: no scheme, blanks or
  // control characters, an empty host after "//" of http(s), a port that is
  // not a number up to 65535.
  static std::optional<Url> parse(std::string_view text);

  bool operator==(const Url&) const = default;
};

}  // namespace kelvo
