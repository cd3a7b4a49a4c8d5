#include "foundation/json/JsonBaseMap.h"

#include <utility>

#include "foundation/json/JsonDeserializeContext.h"
#include "platform/foundation/Json.h"

namespace kelvo {

JsonBaseMap::JsonBaseMap(std::string path) : path_(std::move(path)), parts_(splitPath(path_)) {}

JsonBaseMap::~JsonBaseMap() = default;

std::vector<std::string> JsonBaseMap::splitPath(const std::string& path) {
  std::vector<std::string> parts;
  if (path.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = path.find('.', start);
    if (dot == std::string::npos) {
      parts.push_back(path.substr(start));
      return parts;
    }
    parts.push_back(path.substr(start, dot - start));
    start = dot + 1;
  }
}

const Value* JsonBaseMap::valueAtPath(const Value* json, const std::vector<std::string>& parts) {
  const Value* current = json;
  for (const std::string& part : parts) {
    if (!current || current->is_null()) return current;
    if (!current->is_object()) return nullptr;
    auto it = current->find(part);
    if (it == current->end()) return nullptr;
    current = &*it;
  }
  return current;
}

JsonMappedValue JsonBaseMap::deserializeJson(JsonDeserializeContext& context) const {
  JsonDeserializeContext::JsonScope scope(context);
  if (!parts_.empty()) context.json = valueAtPath(context.json, parts_);
  return deserializeByKind(context);
}

JsonMappedValue JsonBaseMap::deserializeByKind(JsonDeserializeContext& context) const {
  const Value* json = context.json;
  if (!json || json->is_null()) return {};
  if (json->is_object()) return deserializeJsonObject(context, *json);
  if (json->is_array()) return deserializeJsonArray(context, *json);
  return JsonMappedValue::borrowing(*json);
}

// A key path that selects a dictionary yields that dictionary: configurations
// map dictionaries into objects with object entries, and passing the value on
// lets a dictionary-valued property take it whole.
JsonMappedValue JsonBaseMap::deserializeJsonObject(JsonDeserializeContext&, const Value& dictionary) const {
  return JsonMappedValue::borrowing(dictionary);
}

JsonMappedValue JsonBaseMap::deserializeJsonArray(JsonDeserializeContext&, const Value& array) const {
  return JsonMappedValue::borrowing(array);
}

}  // namespace kelvo
