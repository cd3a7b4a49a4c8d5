// The origins whose pages the client trusts with its native bridge and whose
// resources local pages may read: the site's origin, the origins of the
// deployment configuration (the bundle setting "KXTrustedWebOrigins", or
// KELVO_TRUSTED_ORIGINS, comma-separated), the application bundle and the
// web cache folder. Pure functions over the current configuration; main
// thread.
#pragma once

#include <string>
#include <vector>

namespace kelvo {

class TrustedWebOrigins {
 public:
  static constexpr const char* kInfoKey = "KXTrustedWebOrigins";
  static constexpr const char* kEnvironmentVariable = "KELVO_TRUSTED_ORIGINS";
  // The web cache's folder under Documents.
  static constexpr const char* kCacheFolder = "KXWC";

  // "scheme://host[:port]" of each trusted web origin (no bundle or files).
  static std::vector<std::string> webOrigins();
  // "scheme://host[:port]" of `url` (lower-case scheme and host, default
  // ports dropped); empty when it has none.
  static std::string originOf(const std::string& url);
  // Whether a top document at `url` may use the bridge: a trusted web origin,
  // a bundle file or a file of the web cache.
  static bool isTrusted(const std::string& url);
  // Whether `url` is a bundle file or a web cache file (such pages learn the
  // site's address from window.KxSite).
  static bool isLocalPage(const std::string& url);
  // The site's base address.
  static std::string siteURL();
  // The site's address with `path` after it ("/" between them once).
  static std::string siteAddress(const std::string& path);
};

}  // namespace kelvo
