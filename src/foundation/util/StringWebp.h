// The WebP form of a picture address: the picture host serves the picture as
// WebP when asked with "?webp". Stateless; any thread.
#pragma once

#include <string>
#include <string_view>

namespace kelvo::StringWebp {

// `url` followed by "?webp"; `url` itself when it already ends with "?webp".
std::string webpURL(std::string_view url);

}  // namespace kelvo::StringWebp
