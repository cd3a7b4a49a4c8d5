// Sends one statistics payload: POST "mobile.json" on the statistics host
// with the form field "data" holding the payload as compact UTF-8 JSON, the
// client identity as "User-Agent" and "KX-UA". The only definition of the
// wire format. One process-wide instance (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>

#include "foundation/http/CommonHttpRequestService.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class HttpRequestClient;
class HttpRequestObservable;
class HttpRequestTask;
class UMSResultObject;

class PostStatisticsService : public CommonHttpRequestService {
 public:
  // Called once per request, when it has finished, on the main thread.
  using ResultBlock = std::function<void(const std::shared_ptr<UMSResultObject>& result)>;

  static std::shared_ptr<PostStatisticsService> getInstance();

  // The client every upload goes through (kept weakly: the agent keeps it),
  // and the client identity as the default headers, read now: the app
  // identity is loaded before the agent starts.
  void useHttpClient(const std::shared_ptr<HttpRequestClient>& client);

  // getPostStatisticsTask:object:usingBlock:: the request for `payload`, not
  // started; `object` is the caller the request is filed under.
  std::shared_ptr<HttpRequestTask> getPostStatisticsTask(const Value& payload, const std::shared_ptr<void>& object,
                                                         ResultBlock block);
  // startPostStatistics:object:usingBlock:: builds the request and starts it;
  // without an HTTP client `block` gets kNoReply before this returns.
  void startPostStatistics(const Value& payload, const std::shared_ptr<void>& object, ResultBlock block);
  // resultObjectForObservable:: the code at "result.resultCode" of the reply;
  // kNoReply without a reply; kMalformedReply for a reply that is not JSON
  // or lacks the code (an error page of a proxy is no success).
  static std::shared_ptr<UMSResultObject> resultObjectForObservable(const HttpRequestObservable& observable);

 private:
  PostStatisticsService();
};

}  // namespace kelvo
