// Reads the outcome of a finished JSON request as the account services use
// it: the result object the service base's preprocessor made and the parsed
// reply. Free functions; main thread.
#pragma once

#include <memory>

#include "platform/foundation/Value.h"

namespace kelvo {

class HttpRequestObservable;
class ServiceResultObject;

namespace ServiceReply {

// The request's result; a -2049 result when the observable carries none
// (it was not a JSON request).
std::shared_ptr<ServiceResultObject> resultOf(const std::shared_ptr<HttpRequestObservable>& observable);
// The parsed reply; null when none.
const Value* jsonOf(const std::shared_ptr<HttpRequestObservable>& observable);

}  // namespace ServiceReply
}  // namespace kelvo
