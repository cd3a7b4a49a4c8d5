#include "foundation/http/HttpRequestOption.h"

namespace kelvo {

std::shared_ptr<HttpRequestOption> HttpRequestOption::option() { return std::make_shared<HttpRequestOption>(); }

std::shared_ptr<HttpRequestOption> HttpRequestOption::option(std::uint64_t type) {
  auto result = option();
  result->setType(type);
  return result;
}

std::shared_ptr<HttpRequestOption> HttpRequestOption::option(std::uint64_t type, std::uint64_t expired) {
  auto result = option(type);
  result->expiredSeconds = static_cast<double>(expired);
  return result;
}

void HttpRequestOption::setType(std::uint64_t type) {
  if (type & kPost) requestType = kPost;
  if (type & kCacheFirst) {
    cachePolicy = kCacheFirst;
  } else if (type & kNetworkFirst) {
    cachePolicy = kNetworkFirst;
  }
  if (type & kJoin) {
    duplicatePolicy = kJoin;
  } else if (type & kRestart) {
    duplicatePolicy = kRestart;
  }
  if (type & kRawData) responseDataType = kRawData;
  cached = cachePolicy != 0;
}

std::uint64_t HttpRequestOption::getType() const {
  return requestType | cachePolicy | duplicatePolicy | responseDataType;
}

}  // namespace kelvo
