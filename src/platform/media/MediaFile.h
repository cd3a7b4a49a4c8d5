// What the players and the recorder share: the path of a media file's URL
// and the error domain of their failures.
#pragma once

#include <string>
#include <string_view>

namespace kelvo {

inline constexpr const char* kOSStatusDomain = "NSOSStatusErrorDomain";

// A "file://" URL's path; any other string is taken as a path already.
inline std::string pathOfURL(const std::string& url) {
  constexpr std::string_view kFileScheme = "file://";
  return url.starts_with(kFileScheme) ? url.substr(kFileScheme.size()) : url;
}

}  // namespace kelvo
