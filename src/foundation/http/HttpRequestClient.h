// The interface of an HTTP client that the request service hands its
// transfers to. The default implementation is AFHttpRequestClient; tests use
// doubles. Called on the main thread; callbacks come on the main thread.
#pragma once

#include <memory>

namespace kelvo {

class HttpRequestDelegate;
class HttpRequestSource;
struct HttpRequestPackage;

class HttpRequestClient {
 public:
  virtual ~HttpRequestClient() = default;
  // Cancels the running transfer of `source`; its delegate hears nothing
  // more of it. A source that is not running here is ignored.
  virtual void stopRequest(const std::shared_ptr<HttpRequestSource>& source) = 0;
  // Starts the transfer at once and returns its source in state 0; the
  // delegate is called later, on the main thread, with that source.
  virtual std::shared_ptr<HttpRequestSource> startRequest(const HttpRequestPackage& package,
                                                          std::weak_ptr<HttpRequestDelegate> delegate) = 0;
  // Time-out in seconds of the requests started afterwards.
  virtual void setTimeoutInterval(double seconds) = 0;
};

}  // namespace kelvo
