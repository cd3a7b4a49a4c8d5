#include "foundation/json/JsonDeserializeContext.h"

#include <optional>
#include <utility>

#include "foundation/json/JsonBaseMap.h"
#include "foundation/log/KXLog.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"

namespace kelvo {

namespace {

// One step of an argument key path through an object's registered property.
JsonMappedValue propertyOf(const KVCObject& object, const std::string& key) {
  std::optional<PropertyKind> kind = ClassRegistry::propertyKind(object.className(), key);
  if (!kind) return {};
  switch (*kind) {
    case PropertyKind::Object:
      return JsonMappedValue(ClassRegistry::objectForKey(object, key));
    case PropertyKind::ObjectArray: {
      JsonMappedValue::Array elements;
      for (auto& element : ClassRegistry::objectsForKey(object, key)) {
        if (element) elements.emplace_back(std::move(element));
      }
      return JsonMappedValue(std::move(elements));
    }
    default:
      return JsonMappedValue(ClassRegistry::valueForKey(object, key));
  }
}

}  // namespace

JsonDeserializeContext::JsonDeserializeContext(std::shared_ptr<const JsonMapTable> configs, const Value* json,
                                               std::string name, const JsonMappedValue* arguments)
    : json(json),
      name(std::move(name)),
      arguments(arguments),
      registryGeneration(ClassRegistry::generation()),
      configs_(std::move(configs)) {}

const JsonBaseMap* JsonDeserializeContext::mapNamed(const std::string& mapName) const {
  if (!configs_) return nullptr;
  auto it = configs_->find(mapName);
  return it == configs_->end() ? nullptr : it->second.get();
}

JsonMappedValue JsonDeserializeContext::argumentAtPath(const std::vector<std::string>& parts) const {
  if (!arguments) return {};
  JsonMappedValue current = *arguments;
  for (const std::string& part : parts) {
    switch (current.kind()) {
      case JsonMappedValue::Kind::Dictionary: {
        const JsonMappedValue* entry = current.find(part);
        if (!entry) return {};
        current = *entry;
        break;
      }
      case JsonMappedValue::Kind::Json: {
        const Value* inside = JsonBaseMap::valueAtPath(current.json(), {part});
        if (!inside) return {};
        // The arguments outlive the call, so their JSON need not be copied.
        current = current.json() == inside ? current : JsonMappedValue::borrowing(*inside);
        break;
      }
      case JsonMappedValue::Kind::Object:
        current = propertyOf(*current.object(), part);
        break;
      default:
        return {};
    }
    if (current.isNothing()) return {};
  }
  if (current.json() && current.json()->is_null()) return {};
  return current;
}

bool JsonDeserializeContext::isCiting(const JsonBaseMap* map) const {
  for (const Cite& cite : citing_) {
    if (cite.map == map && cite.json == json) return true;
  }
  return false;
}

bool JsonDeserializeContext::reportCut() const {
  if (!cutLogged_) {
    cutLogged_ = true;
    KXLog(
        "JsonDeserializer: \"%s\" nests deeper than %d levels or takes more than %ld steps; the rest maps to "
        "nothing",
        name.c_str(), kMaxDepth, kMaxSteps);
  }
  return false;
}

}  // namespace kelvo
