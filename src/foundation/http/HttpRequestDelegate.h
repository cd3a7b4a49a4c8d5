// What the HTTP client calls back about a transfer it runs, with the
// transfer's source: once at the end (success or failure), and on each
// progress report before. Adopted by the request service; the client holds it
// weakly. Called on the main thread.
#pragma once

#include <memory>

namespace kelvo {

class HttpRequestSource;

class HttpRequestDelegate {
 public:
  virtual ~HttpRequestDelegate() = default;
  // The transfer finished; the source is in state 1 with the whole body.
  virtual void requestSuccess(const std::shared_ptr<HttpRequestSource>& source) = 0;
  // The transfer failed; the source is in state 2 with its error and the
  // body that arrived.
  virtual void requestFail(const std::shared_ptr<HttpRequestSource>& source) = 0;
  // A progress report; the source is in state 0.
  virtual void requestDuration(const std::shared_ptr<HttpRequestSource>& source) = 0;
};

}  // namespace kelvo
