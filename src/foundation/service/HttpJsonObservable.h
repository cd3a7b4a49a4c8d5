// The observable of a request whose reply is JSON: besides the transfer
// state, the reply parsed once and its outcome, filled by the service base's
// preprocessor before any observer runs. Owned by its service's table while
// the request runs, then by the handlers it is handed to. Main thread.
#pragma once

#include <memory>
#include <optional>

#include "foundation/http/HttpRequestObservable.h"
#include "platform/foundation/Json.h"

namespace kelvo {

class ServiceResultObject;

class HttpJsonObservable : public HttpRequestObservable {
 public:
  HttpJsonObservable();
  ~HttpJsonObservable() override;

  // The parsed reply: a JSON object, or null when the reply could not be
  // used (no bytes, not an object, a result code that is not a number).
  Value json;
  // The outcome of the request; null until the request has finished.
  std::shared_ptr<ServiceResultObject> result;
  // A large reply's body parsed on a global queue before the main thread
  // takes the reply up (null for bytes that are no JSON); the preprocessor
  // reads it in place of parsing the body again.
  std::optional<Value> parsedAside;
};

}  // namespace kelvo
