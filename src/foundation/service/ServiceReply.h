// How a service reads the outcome of its requests, in one place. Newer
// services wrap their reply handling in `whenFinished`: it waits for the
// request to finish, skips a caller that is gone, and hands over the result
// object the service base's preprocessor made together with the parsed
// reply. Older services read a NetworkManager notification with `read`.
// Values and free functions; main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/http/HttpRequestObserver.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class HttpRequestObservable;
class ServiceResultObject;
struct Notification;

class ServiceReply {
 public:
  // Called once per finished request, on the main thread.
  using Handler = std::function<void(const ServiceReply& reply)>;

  // How the older reader takes the bytes of a notification.
  enum class Form {
    kData,
    // The bytes are first read as text: bytes that are not UTF-8 are no
    // reply at all.
    kText,
  };

  // The outcome of a finished request; never null. A -2049 result when the
  // request was not a JSON request and so carries none.
  std::shared_ptr<ServiceResultObject> result;
  // The parsed reply; null when there is none. Borrows from `observable`.
  const Value* json = nullptr;
  // The finished request itself (its transfer's bytes, its option).
  std::shared_ptr<HttpRequestObservable> observable;

  // Reads a finished request.
  static ServiceReply of(const std::shared_ptr<HttpRequestObservable>& observable);

  // A request handler that calls `handler` with the reply once the request
  // has finished (progress calls are passed over), and only while `caller`
  // is still alive: a caller that is gone is never called. The caller is
  // held weakly.
  static HttpRequestHandler whenFinished(const std::shared_ptr<void>& caller, Handler handler);

  // Where a NetworkManager reply notification carries, among its
  // userInfoObjects, the reply the service base's preprocessor already
  // parsed from its bytes (a std::shared_ptr<const Value>), so that the
  // older reader does not parse the same bytes again.
  static constexpr const char* kParsedReplyKey = "ServiceReply.parsedReply";

  // The older reply parser over the bytes a NetworkManager notification
  // carries: fills `result` and returns the parsed reply as
  // DataServiceTool::resultForJsonData does for code key `codeKey`. Uses the
  // reply parsed on arrival when the notification carries one.
  static std::optional<Value> read(const Notification& notification, const std::optional<std::string>& codeKey,
                                   ServiceResultObject& result, Form form = Form::kData);
  // The same without copying the reply: shared with the notification (and
  // with the finished request it came from). Null where `read` gives
  // nullopt.
  static std::shared_ptr<const Value> readShared(const Notification& notification,
                                                 const std::optional<std::string>& codeKey,
                                                 ServiceResultObject& result, Form form = Form::kData);
};

}  // namespace kelvo
