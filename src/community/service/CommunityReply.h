// How the community services map a reply with a named configuration of the
// JSON mapper: a configuration error or a reply the mapper refuses is logged
// and gives no objects, so bad server data never ends a request path. Free
// functions; main thread.
#pragma once

#include <memory>
#include <vector>

#include "foundation/json/JsonMappedValue.h"
#include "platform/foundation/Value.h"

namespace kelvo::CommunityReply {

// `json` (null: no reply) mapped with the configuration `name`; nothing on
// failure. The mapped classes must be registered first.
JsonMappedValue map(const Value* json, const char* name, const JsonMappedValue& arguments = {});

// The mapped objects of type T, in order; empty when the mapping gives none.
template <typename T>
std::vector<std::shared_ptr<T>> mapList(const Value* json, const char* name, const JsonMappedValue& arguments = {}) {
  return map(json, name, arguments).template objectsAs<T>();
}

}  // namespace kelvo::CommunityReply
