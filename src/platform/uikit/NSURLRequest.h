// A URL load request as web views take it: address, cache policy, time-out,
// method, headers and body. A plain value, copied freely; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace kelvo {

enum class NSURLRequestCachePolicy {
  UseProtocolCachePolicy = 0,
  ReloadIgnoringLocalCacheData = 1,
  ReturnCacheDataElseLoad = 2,
  ReturnCacheDataDontLoad = 3,
};

struct NSURLRequest {
  static constexpr double kDefaultTimeoutInterval = 60;

  // requestWithURL: / requestWithURL:cachePolicy:timeoutInterval:.
  static NSURLRequest requestWithURL(std::string url,
                                     NSURLRequestCachePolicy cachePolicy = NSURLRequestCachePolicy::UseProtocolCachePolicy,
                                     double timeoutInterval = kDefaultTimeoutInterval);

  // The header's value (names compared case-insensitively), or nullopt.
  std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const;
  // Replaces a header of the same name, or adds it.
  void setValue(std::string value, std::string_view forHTTPHeaderField);

  std::string URL;
  NSURLRequestCachePolicy cachePolicy = NSURLRequestCachePolicy::UseProtocolCachePolicy;
  // Seconds; 0 or less: no limit.
  double timeoutInterval = kDefaultTimeoutInterval;
  std::string HTTPMethod = "GET";
  std::vector<std::pair<std::string, std::string>> allHTTPHeaderFields;
  Bytes HTTPBody;
};

}  // namespace kelvo
