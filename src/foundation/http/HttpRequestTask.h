// One request to run: the URL without query, its values and headers, the
// option, the optional multipart part, the reply handler and the caller it is
// for. Created per call by a request service (or by a step of a step queue)
// and handed to HttpRequestService::startHttpTask. Holds its caller and its
// service weakly. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/http/HttpRequestObserver.h"
#include "foundation/http/HttpRequestPackage.h"
#include "platform/foundation/Json.h"

namespace kelvo {

class HttpRequestOption;
class HttpRequestService;
struct HttpPostData;

class HttpRequestTask {
 public:
  // A new task carrying a default option (all zero).
  static std::shared_ptr<HttpRequestTask> task();

  HttpRequestTask();

  // The caller: its identity keys the caller's observer and is what
  // stopping matches. Held weakly; its address is remembered so that a
  // caller on its way out can still stop the task.
  void setObject(const std::shared_ptr<void>& object);
  // Null when never set or when the caller is gone.
  std::shared_ptr<void> object() const { return object_.lock(); }
  // The caller's address; null when never set.
  const void* objectAddress() const { return objectAddress_; }

  // The service that runs the task; needed only when a step queue runs it.
  std::weak_ptr<HttpRequestService> service;
  // The multipart part; only for uploads (sent only with POST).
  std::shared_ptr<HttpPostData> data;
  std::shared_ptr<HttpRequestOption> option;
  // The URL without query: site or upload base, "/", path.
  std::string target;
  // Request parameters: an object whose values are strings, numbers, or
  // lists of them; null for none.
  Value values;
  // Headers of this request; nullopt sends the service's default headers.
  std::optional<HttpHeaders> headers;
  HttpRequestHandler handler;

 private:
  std::weak_ptr<void> object_;
  const void* objectAddress_ = nullptr;
};

}  // namespace kelvo
