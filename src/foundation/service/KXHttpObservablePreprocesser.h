// The preprocessor every service of the client installs: it gives JSON
// requests an HttpJsonObservable and, once per finished JSON request, parses
// the reply (a large one on a global queue, off the main loop) into that
// observable's json and result (code, detail, toast),
// refreshes the session cookies from the HTTP response, shows the server's
// toast and warns of a client version that is too low. Only successful
// results may enter the response cache. Stateless; one per service instance,
// owned by it. Main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/http/HttpObservablePreprocesser.h"
#include "platform/foundation/Json.h"

namespace kelvo {

class HttpJsonObservable;
class HttpRequestSource;
class ServiceResultObject;

class KXHttpObservablePreprocesser : public HttpObservablePreprocesser {
 public:
  // From this size on a reply is parsed on a global queue: parsing a reply
  // of megabytes would hold the main loop for a visible time.
  static constexpr std::size_t kParsedAsideBytes = 256 * 1024;

  // A plain observable for a raw-data option, else an HttpJsonObservable.
  std::shared_ptr<HttpRequestObservable> createHttpRequestObservableWithOption(
      const std::shared_ptr<HttpRequestOption>& option) override;
  // For a JSON option: fills json and result (a reply whose HTTP status is
  // not 2xx is a failure, whatever its body says), then refreshes cookies (not for
  // a reply read from the response cache), shows a non-empty "result.toast"
  // briefly and, for code -80, the detail for longer. Called once per
  // finished request whatever its ending, before its observers.
  void handleHttpRequestObservableDone(const std::shared_ptr<HttpRequestObservable>& observable) override;
  // For a JSON reply of kParsedAsideBytes or more: its parse, kept in the
  // observable's parsedAside.
  std::function<void()> workOffMainThread(const std::shared_ptr<HttpRequestObservable>& observable) override;
  // The base's test (a caching option, a fresh network reply) and, for a JSON
  // option, a successful result.
  bool isHttpRequestObservableForSuccessCached(const std::shared_ptr<HttpRequestObservable>& observable) override;

  // What a person is told of a request that did not bring its reply (the
  // transfer failed, or its status or content type was refused; `source`
  // may be null), read as every reply is read: the network text when
  // nothing came back, the failure the body states, the unusable-reply
  // text for a body that states none. Never a success, never without text;
  // nothing is shown.
  static std::shared_ptr<ServiceResultObject> failureOfRequest(const HttpRequestSource* source);

 private:
  void handleHttpJsonObservable(HttpJsonObservable& observable);
  // The reply of `source` (null: no reply) read into `result`; the parse,
  // null when it cannot be used. `parsed` is the body parsed already, if
  // it was.
  static Value readReply(const HttpRequestSource* source, ServiceResultObject& result, std::optional<Value> parsed);
  // The parsed reply (null when it cannot be used), filling `result`;
  // `parsed` is the body parsed already, if it was.
  static Value unpackageJsonResponse(const Bytes& data, ServiceResultObject& result, std::optional<Value> parsed);
  // False for no bytes, with the network code and text in `result`.
  static bool isInternetAccessSuccess(const Bytes& data, ServiceResultObject& result);
  // False for a reply whose HTTP status is not 2xx. One whose body read as a
  // success gets the network code and text in `result`; a failure the body
  // stated keeps its code and detail.
  static bool isHttpStatusSuccess(int statusCode, ServiceResultObject& result);
  // False for anything but a JSON object, with -2049 in `result`.
  static bool isJsonObject(const Value& json, ServiceResultObject& result);
  // The object at "result.resultCode", else the one at "resultCode"; null
  // when neither is an object.
  static const Value* getJsonResultObject(const Value& json);
  // Code and detail from the result-code object; false for a code that is
  // there but is not a number, with -2049 in `result`.
  static bool setServiceResultObject(const Value& resultCode, ServiceResultObject& result);
  static void setToastValue(const Value& json, ServiceResultObject& result);
  void updateCookieIfNeed(const HttpRequestObservable& observable) const;
  void toastIfNecessary(const ServiceResultObject& result) const;
  void showVersionLowIfNeed(const ServiceResultObject& result) const;
};

}  // namespace kelvo
