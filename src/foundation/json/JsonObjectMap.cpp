#include "foundation/json/JsonObjectMap.h"

#include <utility>

#include "foundation/json/JsonDeserializeContext.h"
#include "foundation/json/JsonJudgeMap.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"

namespace kelvo {

namespace {

bool isFillable(const JsonMappedValue& value) {
  return value.kind() == JsonMappedValue::Kind::Object || value.kind() == JsonMappedValue::Kind::Dictionary;
}

// The mapped value as one JSON value, for a property that holds JSON; false
// when it holds an object, which such a property cannot take.
bool toJson(const JsonMappedValue& value, Value& out) {
  switch (value.kind()) {
    case JsonMappedValue::Kind::Json:
      out = *value.json();
      return true;
    case JsonMappedValue::Kind::Array:
      out = Value::array();
      for (const JsonMappedValue& element : value.elements()) {
        Value converted;
        if (!toJson(element, converted)) return false;
        out.push_back(std::move(converted));
      }
      return true;
    case JsonMappedValue::Kind::Dictionary:
      out = Value::object();
      for (const auto& [key, entry] : value.entries()) {
        Value converted;
        if (!toJson(entry, converted)) return false;
        out[key] = std::move(converted);
      }
      return true;
    default:
      return false;
  }
}

// Key-value setting of one attribute. The registry's conversions make a
// number fit a numeric, boolean or text property; what a property cannot hold
// (an object in a text property, a dictionary in an object property) and an
// attribute the class lacks are skipped, so one bad entry or reply value
// never ends the mapping.
void setAttribute(KVCObject& object, const std::string& attribute, const JsonMappedValue& value) {
  std::optional<PropertyKind> kind = ClassRegistry::propertyKind(object.className(), attribute);
  if (!kind) return;
  try {
    switch (value.kind()) {
      case JsonMappedValue::Kind::Object:
        if (*kind == PropertyKind::Object) ClassRegistry::setObjectForKey(object, attribute, value.object());
        return;
      case JsonMappedValue::Kind::Array:
        if (*kind == PropertyKind::ObjectArray) {
          ClassRegistry::setObjectsForKey(object, attribute, value.objects());
          return;
        }
        break;
      default:
        break;
    }
    if (*kind == PropertyKind::Object || *kind == PropertyKind::ObjectArray) return;
    if (value.kind() == JsonMappedValue::Kind::Json) {
      ClassRegistry::setValueForKey(object, attribute, *value.json());
      return;
    }
    Value json;
    if (toJson(value, json)) ClassRegistry::setValueForKey(object, attribute, json);
  } catch (const Exception&) {
    // A read-only property, or an object of another class than the
    // property's: skipped like an unknown attribute.
  }
}

}  // namespace

JsonObjectMap::JsonObjectMap(std::string path, std::string clazz, std::optional<std::string> thiz,
                             std::shared_ptr<const JsonJudgeMap> judge, std::vector<JsonPair> pairs)
    : JsonBaseMap(std::move(path)),
      clazz_(std::move(clazz)),
      thiz_(std::move(thiz)),
      thizParts_(thiz_ ? splitPath(*thiz_) : std::vector<std::string>()),
      judge_(std::move(judge)),
      pairs_(std::move(pairs)) {}

JsonObjectMap::~JsonObjectMap() = default;

JsonMappedValue JsonObjectMap::createInstance(JsonDeserializeContext& context) const {
  if (thiz_) {
    JsonMappedValue argument = context.argumentAtPath(thizParts_);
    if (isFillable(argument)) return argument;
  }
  if (!clazz_.empty()) return JsonMappedValue(ClassRegistry::create(clazz_));
  return {};
}

JsonMappedValue JsonObjectMap::getOrCreateInstance(JsonDeserializeContext& context) const {
  JsonMappedValue object = createInstance(context);
  if (object) {
    context.defaultObject = object;
  } else {
    object = context.defaultObject;
  }
  // A judge variant replaces the object: it fills the object found above
  // (through defaultObject) or makes one of its own class.
  if (judge_) object = judge_->deserializeJson(context);
  context.defaultObject = {};
  return object;
}

JsonMappedValue JsonObjectMap::deserializeJsonObject(JsonDeserializeContext& context, const Value&) const {
  JsonDeserializeContext::Nesting nesting(context);
  if (!nesting.entered()) return {};
  JsonMappedValue object = getOrCreateInstance(context);
  if (!isFillable(object)) return object;
  for (const JsonPair& pair : pairs_) {
    JsonMappedValue value = pair.map->deserializeJson(context);
    if (value.isNothing()) continue;
    if (object.kind() == JsonMappedValue::Kind::Dictionary) {
      object.set(pair.attribute, value);
    } else {
      setAttribute(*object.object(), pair.attribute, value);
    }
  }
  return object;
}

JsonMappedValue JsonObjectMap::deserializeJsonArray(JsonDeserializeContext& context, const Value& array) const {
  JsonDeserializeContext::Nesting nesting(context);
  if (!nesting.entered()) return {};
  JsonDeserializeContext::JsonScope scope(context);
  JsonMappedValue::Array elements;
  elements.reserve(array.size());
  for (const Value& element : array) {
    context.json = &element;
    JsonMappedValue mapped = deserializeByKind(context);
    if (!mapped.isNothing()) elements.push_back(std::move(mapped));
  }
  return JsonMappedValue(std::move(elements));
}

}  // namespace kelvo
