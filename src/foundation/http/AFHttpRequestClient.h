// The client's HTTP client: sends a request package as a GET, a URL-form POST
// or a multipart POST through the platform's request manager, keeps the
// transfer's source up to date and reports its end and download progress to
// the delegate. One shared instance (defaultClient) serves every request
// service. Main thread; transfers run on the network thread.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/http/HttpRequestClient.h"
#include "platform/foundation/Result.h"

namespace kelvo {

class HttpRequestManager;
class HttpTransfer;

class AFHttpRequestClient : public HttpRequestClient, public std::enable_shared_from_this<AFHttpRequestClient> {
 public:
  // The key under which each transfer's user info holds its HttpRequestPair.
  static constexpr const char* kHttpRequestPairKey = "__http_request_pair__";

  static std::shared_ptr<AFHttpRequestClient> defaultClient();
  // The shared client's time-out back at its default (between tests, which
  // share one process; the services of the process keep the client itself).
  static void resetForTesting();

  // A request manager whose reply check accepts a reply that any of these
  // accepts: an image of status 200-399, JSON (status 200-299), or "text/html",
  // "text/plain" or "audio/mpeg" (status 200-299). Time-out 10 s. A reply
  // larger than ServerConfig's maxReplyBytes() (decoded) is stopped and
  // fails with URLError::kDataLengthExceedsMaximum.
  AFHttpRequestClient();
  // Cancels every transfer; none reports.
  ~AFHttpRequestClient() override;

  // Finds the running transfer of `source`, clears its delegate and cancels
  // it; nothing for a source that is not running here.
  void stopRequest(const std::shared_ptr<HttpRequestSource>& source) override;
  // Sends "Accept-Encoding: gzip, deflate" unless the package has a header of
  // that name, then the package's headers. Raises kelvo::Exception "invalid
  // parameter" / "unknown type of http request" for a type other than 0 and
  // 1, before anything starts.
  std::shared_ptr<HttpRequestSource> startRequest(const HttpRequestPackage& package,
                                                  std::weak_ptr<HttpRequestDelegate> delegate) override;
  void setTimeoutInterval(double seconds) override { timeoutInterval_ = seconds; }
  double timeoutInterval() const { return timeoutInterval_; }

  // The ends of a transfer and its progress reports, each run under the
  // exception guard. A download's progress is the share received of the
  // expected length (1 when that is unknown), lowered to 0.99 when it would
  // be 1, so that 1 is reported only by the end of the transfer. The
  // source's receiveData is filled at the end only. Uploads
  // report their progress only at the end: nothing routes the upload side.
  void requestFinished(const std::shared_ptr<HttpTransfer>& transfer);
  void requestFailed(const std::shared_ptr<HttpTransfer>& transfer, const Error& error);
  void requestDidReceiveBytes(const std::shared_ptr<HttpTransfer>& transfer, std::int64_t receivedBytes,
                              std::int64_t expectedReceiveBytes);
  void requestDidSendBytes(const std::shared_ptr<HttpTransfer>& transfer, std::int64_t sentBytes,
                           std::int64_t expectedSendBytes);

  const std::shared_ptr<HttpRequestManager>& manager() const { return manager_; }

 private:
  std::shared_ptr<HttpTransfer> startHttpRequestWithPackage(const HttpRequestPackage& package);

  std::shared_ptr<HttpRequestManager> manager_;
  static constexpr double kDefaultTimeoutInterval = 10.0;
  double timeoutInterval_ = kDefaultTimeoutInterval;
};

}  // namespace kelvo
