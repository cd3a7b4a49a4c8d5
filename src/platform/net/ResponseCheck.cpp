#include "platform/net/ResponseCheck.h"

#include <string>

#include "platform/net/HttpResponse.h"
#include "platform/net/URLError.h"

namespace kelvo {

ResponseCheck ResponseCheck::json() {
  ResponseCheck check;
  check.contentTypes = {"application/json", "text/json", "text/javascript"};
  return check;
}

ResponseCheck ResponseCheck::image() {
  ResponseCheck check;
  check.contentTypes = {"image/tiff",  "image/jpeg",       "image/gif",   "image/png",
                        "image/ico",   "image/x-icon",     "image/bmp",   "image/x-bmp",
                        "image/x-xbitmap", "image/x-win-bitmap", "image/webp"};
  return check;
}

bool ResponseCheck::acceptsStatus(int statusCode) const {
  return statusCode >= minStatus && statusCode <= maxStatus;
}

bool ResponseCheck::acceptsContentType(const std::string& mimeType, bool bodyIsEmpty) const {
  if (contentTypes.empty()) return true;
  if (mimeType.empty()) return bodyIsEmpty;
  return contentTypes.count(mimeType) > 0;
}

Result<void> ResponseCheck::validate(const std::vector<ResponseCheck>& checks, const HttpResponse& response,
                                     bool bodyIsEmpty) {
  if (checks.empty()) return {};
  const std::string mime = response.mimeType();
  bool statusAccepted = false;
  for (const auto& check : checks) {
    if (!check.acceptsStatus(response.statusCode)) continue;
    statusAccepted = true;
    if (check.acceptsContentType(mime, bodyIsEmpty)) return {};
  }
  if (!statusAccepted) {
    return makeError(URLError::kResponseDomain, URLError::kBadServerResponse,
                     "Request failed: unacceptable status code " + std::to_string(response.statusCode));
  }
  return makeError(URLError::kResponseDomain, URLError::kCannotDecodeContentData,
                   "Request failed: unacceptable content type \"" + mime + "\"");
}

}  // namespace kelvo
