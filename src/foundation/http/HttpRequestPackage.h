// What the request service hands the HTTP client for one transfer. Made per
// transfer by the service; the client reads it during startRequest only.
// A plain value.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/foundation/Json.h"

namespace kelvo {

struct HttpPostData;

// Header names to values.
using HttpHeaders = std::map<std::string, std::string>;

struct HttpRequestPackage {
  // The option's requestType: 0 GET, 1 POST; the client refuses any other.
  std::uint64_t type = 0;
  // For GET the full URL with its (percent-encoded) query; for POST the target.
  std::string url;
  // The request values; sent only with POST (as form fields).
  Value value;
  // The multipart part; null for no part.
  std::shared_ptr<HttpPostData> data;
  HttpHeaders headers;
};

}  // namespace kelvo
