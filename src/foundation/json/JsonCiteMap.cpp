#include "foundation/json/JsonCiteMap.h"

#include <utility>

#include "foundation/json/JsonDeserializeContext.h"
#include "platform/foundation/Exception.h"

namespace kelvo {

JsonCiteMap::JsonCiteMap(std::string path) : JsonBaseMap(std::move(path)) {}

JsonCiteMap::~JsonCiteMap() = default;

JsonMappedValue JsonCiteMap::deserializeJson(JsonDeserializeContext& context) const {
  const JsonBaseMap* map = context.mapNamed(path());
  if (!map) throw Exception(kNilMapException, "not existed map named : " + path());
  // References may form a cycle ("a" citing "b" citing "a"); one that comes
  // back to the same value without narrowing it maps to nothing at once.
  if (context.isCiting(map)) return {};
  JsonDeserializeContext::Nesting nesting(context);
  if (!nesting.entered()) return {};
  JsonDeserializeContext::Citing citing(context, map);
  return map->deserializeJson(context);
}

}  // namespace kelvo
