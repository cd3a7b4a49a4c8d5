#include "foundation/util/StringWebp.h"

#include <string>
#include <string_view>

namespace kelvo::StringWebp {

std::string webpURL(std::string_view url) {
  static constexpr std::string_view kWebpQuery = "?webp";
  std::string webp(url);
  if (!url.ends_with(kWebpQuery)) webp += kWebpQuery;
  return webp;
}

}  // namespace kelvo::StringWebp
