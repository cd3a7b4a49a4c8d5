// Helpers of the question-and-answer services' reply handlers: a reply mapped into models with a named
// configuration of the JSON mapper. Free functions; main thread.
#pragma once

#include <memory>
#include <vector>

#include "foundation/json/JsonMappedValue.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class HttpRequestObservable;

namespace QaReply {

// `json` mapped with the configuration `name` (the models registered
// first). A configuration error or a reply the mapper refuses is logged and
// gives nothing: bad server data never ends a request path.
JsonMappedValue map(const Value& json, const char* name, const JsonMappedValue& arguments = {});

// The mapped objects of type T, in order; empty when the mapping gives none.
template <typename T>
std::vector<std::shared_ptr<T>> mapList(const Value& json, const char* name, const JsonMappedValue& arguments = {}) {
  return map(json, name, arguments).template objectsAs<T>();
}

}  // namespace QaReply
}  // namespace kelvo
