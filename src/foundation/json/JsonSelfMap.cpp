#include "foundation/json/JsonSelfMap.h"

#include <utility>

#include "foundation/json/JsonDeserializeContext.h"

namespace kelvo {

JsonSelfMap::JsonSelfMap(std::string path) : JsonBaseMap(std::move(path)) {}

JsonSelfMap::~JsonSelfMap() = default;

JsonMappedValue JsonSelfMap::deserializeJson(JsonDeserializeContext& context) const {
  return context.argumentAtPath(pathParts());
}

}  // namespace kelvo
