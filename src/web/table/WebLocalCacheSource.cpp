/*
 * Exposes the cache-source record's five properties to the class registry and tests a
 * client-version list against a build number by scanning its comma-separated items left to right,
 * stopping at the first one that matches.
 */
#include "web/table/WebLocalCacheSource.h"

#include <string_view>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/ValueConversion.h"

namespace kelvo {

void WebLocalCacheSource::registerClass() {
  // A function-local static initialiser runs once even when called from several threads, so
  // repeated calls never define the class twice.
  static const bool once = [] {
    ClassRegistry::define<WebLocalCacheSource>(kClassName)
        .property("sourceURL", &KXWebLocalCacheSource::sourceURL, &KXWebLocalCacheSource::setSourceURL)
        .property("targetURL", &KXWebLocalCacheSource::targetURL, &KXWebLocalCacheSource::setTargetURL)
        .property("version", &KXWebLocalCacheSource::version, &KXWebLocalCacheSource::setVersion)
        .property("md5", &KXWebLocalCacheSource::md5, &KXWebLocalCacheSource::setMd5)
        .property("clientVersion", &WebLocalCacheSource::clientVersion, &WebLocalCacheSource::setClientVersion);
    return true;
  }();
  (void)once;
}

bool WebLocalCacheSource::clientVersionAdmits(const std::optional<std::string>& clientVersion,
                                              std::int64_t buildNumber) {
  if (!clientVersion) return true;
  std::string_view rest = *clientVersion;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    // An item without a dash must equal the build exactly; with one, the build must lie between
    // both ends inclusive, so "100-120,125" admits 110 and 125 but not 130.
    if (const std::size_t dash = item.find('-'); dash == std::string_view::npos) {
      if (ValueConversion::integerFromText(item) == buildNumber) return true;
    } else if (ValueConversion::integerFromText(item.substr(0, dash)) <= buildNumber &&
               buildNumber <= ValueConversion::integerFromText(item.substr(dash + 1))) {
      return true;
    }
    // After the last item, find returned npos, so reaching here without a match rejects the build.
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}

std::shared_ptr<KXWebLocalCacheSource> WebLocalCacheSource::makeEmpty() const {
  // Returns this subclass, so empties made through the base type still carry the client-version
  // field.
  return std::make_shared<WebLocalCacheSource>();
}

}  // namespace kelvo
