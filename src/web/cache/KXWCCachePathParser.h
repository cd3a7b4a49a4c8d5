// Turns a page address into its path under the cache folders: the address
// without its "http://" or "https://" scheme, host, path, query and fragment
// kept as they are ("?" and "#" are ordinary in file names). Stateless;
// thread-safe.
#pragma once

#include <optional>
#include <string>

namespace kelvo {

class KXWCCachePathParser {
 public:
  // "http://H/a/b.js?x=1" -> "H/a/b.js?x=1"; an address without a scheme is
  // its own path. Nothing for an empty result, and nothing for a path that
  // could leave the cache folder or name a folder: an empty, "." or ".."
  // segment before any "?" or "#", or a "." or ".." segment anywhere (a "/"
  // in a query is still a folder on disk).
  static std::optional<std::string> pathComponentFromURL(const std::string& url);
};

}  // namespace kelvo
