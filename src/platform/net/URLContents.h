// The platform's blocking read of a URL's whole content: "file:" URLs from
// the disk, "http:" and "https:" with a GET through the library's network
// thread. It blocks the calling thread (any thread, the main one included:
// the transfer does not need the run loop) for the whole transfer. An HTTP
// load sends the cookies of the shared cookie storage and stores the ones
// its reply sets, as the platform's read does. Stateless.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo::URLContents {

inline constexpr double kDefaultTimeoutSeconds = 60;

// The body as it arrived, whatever the HTTP status, as the platform's read
// gives it; a transport failure, a time-out, an unreadable file or a URL of
// another scheme is an error (URLError's domain and codes, or the file
// system's text). An empty body is empty bytes, not an error. A body larger
// than ServerConfig's maxDownloadBytes() fails with
// URLError::kDataLengthExceedsMaximum.
Result<Bytes> dataWithContentsOfURL(const std::string& url, double timeoutSeconds = kDefaultTimeoutSeconds);

// What a synchronous load gives: the body as it arrived, the final HTTP
// status (0 when no response came) and the transport error, if any.
struct SynchronousResponse {
  Bytes data;
  int statusCode = 0;
  std::optional<Error> error;
};

// The platform's synchronous request: one "http:" or "https:" GET of `url`,
// blocking the calling thread for the whole transfer. The load ignores any
// local cache (the library keeps none below this call) and fails with
// URLError::kTimedOut after `timeoutSeconds`. Any other scheme, or text that
// is not a URL, fails as kBadURL or kUnsupportedURL without a request.
SynchronousResponse sendSynchronousRequest(const std::string& url, double timeoutSeconds);

}  // namespace kelvo::URLContents
