#include "platform/uikit/NSURLRequest.h"

#include <strings.h>

namespace kelvo {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

NSURLRequest NSURLRequest::requestWithURL(std::string url, NSURLRequestCachePolicy cachePolicy,
                                          double timeoutInterval) {
  NSURLRequest request;
  request.URL = std::move(url);
  request.cachePolicy = cachePolicy;
  request.timeoutInterval = timeoutInterval;
  return request;
}

std::optional<std::string> NSURLRequest::valueForHTTPHeaderField(std::string_view name) const {
  for (const auto& [key, value] : allHTTPHeaderFields) {
    if (sameName(key, name)) return value;
  }
  return std::nullopt;
}

void NSURLRequest::setValue(std::string value, std::string_view forHTTPHeaderField) {
  for (auto& [key, existing] : allHTTPHeaderFields) {
    if (sameName(key, forHTTPHeaderField)) {
      existing = std::move(value);
      return;
    }
  }
  allHTTPHeaderFields.emplace_back(std::string(forHTTPHeaderField), std::move(value));
}

}  // namespace kelvo
