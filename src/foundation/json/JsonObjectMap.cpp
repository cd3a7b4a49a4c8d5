#include "foundation/json/JsonObjectMap.h"

#include <typeinfo>
#include <utility>

#include "foundation/json/JsonDeserializeContext.h"
#include "foundation/json/JsonJudgeMap.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"

namespace kelvo {

struct JsonObjectMap::ResolvedClass {
  std::uint64_t generation;
  ClassRegistry::ClassHandle handle;
};

struct JsonObjectMap::ResolvedProperties {
  const std::type_info* type;
  std::uint64_t generation;
  // One per pair; empty for an attribute the class does not have.
  std::vector<ClassRegistry::PropertyHandle> properties;
};

namespace {

bool isFillable(const JsonMappedValue& value) {
  return value.kind() == JsonMappedValue::Kind::Object || value.kind() == JsonMappedValue::Kind::Dictionary;
}

bool holdsObjects(PropertyKind kind) { return kind == PropertyKind::Object || kind == PropertyKind::ObjectArray; }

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
// (an object in a text property, a dictionary in an object property, an
// object of another class) is skipped, so one bad entry or reply value never
// ends the mapping.
void setJson(KVCObject& object, const ClassRegistry::PropertyHandle& property, const Value& json) {
  if (holdsObjects(property.kind())) return;
  try {
    ClassRegistry::setValue(object, property, json);
  } catch (const Exception&) {
    // A read-only property.
  }
}

void setMapped(KVCObject& object, const ClassRegistry::PropertyHandle& property, JsonMappedValue&& value) {
  try {
    switch (value.kind()) {
      case JsonMappedValue::Kind::Json:
        setJson(object, property, *value.json());
        return;
      case JsonMappedValue::Kind::Object:
        if (property.kind() == PropertyKind::Object) {
          ClassRegistry::setObject(object, property, std::move(value).releaseObject());
        }
        return;
      case JsonMappedValue::Kind::Array:
        if (property.kind() == PropertyKind::ObjectArray) {
          ClassRegistry::setObjects(object, property, value.objects());
          return;
        }
        break;
      default:
        break;
    }
    Value json;
    if (!holdsObjects(property.kind()) && toJson(value, json)) ClassRegistry::setValue(object, property, json);
  } catch (const Exception&) {
    // An object of another class than the property's, or a read-only property.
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
      pairs_(std::move(pairs)) {
  keyPaths_.reserve(pairs_.size());
  for (const JsonPair& pair : pairs_) {
    const JsonBaseMap& map = *pair.map;
    keyPaths_.push_back(typeid(map) == typeid(JsonBaseMap) ? &map : nullptr);
  }
  keyHints_ = std::make_unique<std::atomic<std::uint32_t>[]>(pairs_.size());
}

const Value* JsonObjectMap::memberFor(std::size_t pair, const Value& dictionary) const {
  const std::string& key = keyPaths_[pair]->pathParts().front();
  // The members in their order (the dictionary keeps insertion order).
  const Value::object_t& object = dictionary.get_ref<const Value::object_t&>();
  const auto* members = object.data();
  const std::size_t count = object.size();
  std::atomic<std::uint32_t>& hint = keyHints_[pair];
  const std::size_t hinted = hint.load(std::memory_order_relaxed);
  if (hinted < count && members[hinted].first == key) return &members[hinted].second;
  for (std::size_t i = 0; i < count; ++i) {
    if (members[i].first == key) {
      hint.store(static_cast<std::uint32_t>(i), std::memory_order_relaxed);
      return &members[i].second;
    }
  }
  return nullptr;
}

JsonObjectMap::~JsonObjectMap() = default;

ClassRegistry::ClassHandle JsonObjectMap::classHandle(std::uint64_t generation) const {
  const ResolvedClass* resolved = resolvedClass_.load(std::memory_order_acquire);
  if (resolved && resolved->generation == generation) return resolved->handle;
  std::lock_guard lock(resolveMutex_);
  auto fresh = std::make_unique<const ResolvedClass>(ResolvedClass{generation, ClassRegistry::resolveClass(clazz_)});
  resolved = fresh.get();
  resolvedClasses_.push_back(std::move(fresh));
  resolvedClass_.store(resolved, std::memory_order_release);
  return resolved->handle;
}

const JsonObjectMap::ResolvedProperties& JsonObjectMap::propertiesFor(const KVCObject& object,
                                                                      std::uint64_t generation) const {
  const ResolvedProperties* resolved = resolvedProperties_.load(std::memory_order_acquire);
  if (resolved && resolved->type == &typeid(object) && resolved->generation == generation) return *resolved;
  return resolvePropertiesFor(object, generation);
}

const JsonObjectMap::ResolvedProperties& JsonObjectMap::resolvePropertiesFor(const KVCObject& object,
                                                                             std::uint64_t generation) const {
  std::lock_guard lock(resolveMutex_);
  const ResolvedProperties* resolved = nullptr;
  // Entries whose judges make objects of several classes come back to
  // resolutions already made.
  for (const auto& candidate : resolvedPropertyLists_) {
    if (candidate->type == &typeid(object) && candidate->generation == generation) resolved = candidate.get();
  }
  if (!resolved) {
    auto fresh = std::make_unique<ResolvedProperties>();
    fresh->type = &typeid(object);
    fresh->generation = generation;
    const std::string className = object.className();
    fresh->properties.reserve(pairs_.size());
    for (const JsonPair& pair : pairs_)
      fresh->properties.push_back(ClassRegistry::resolveProperty(className, pair.attribute));
    resolved = fresh.get();
    resolvedPropertyLists_.push_back(std::move(fresh));
  }
  resolvedProperties_.store(resolved, std::memory_order_release);
  return *resolved;
}

JsonMappedValue JsonObjectMap::createInstance(JsonDeserializeContext& context) const {
  if (thiz_) {
    JsonMappedValue argument = context.argumentAtPath(thizParts_);
    if (isFillable(argument)) return argument;
  }
  if (!clazz_.empty()) return JsonMappedValue(ClassRegistry::create(classHandle(context.registryGeneration)));
  return {};
}

JsonMappedValue JsonObjectMap::getOrCreateInstance(JsonDeserializeContext& context) const {
  JsonMappedValue object = createInstance(context);
  if (!judge_) {
    // Without judges nothing reads defaultObject before it is cleared, so
    // the object need not pass through it.
    if (!object) return std::exchange(context.defaultObject, {});
    if (context.defaultObject) context.defaultObject = {};
    return object;
  }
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

void JsonObjectMap::fill(KVCObject& object, const Value& dictionary, JsonDeserializeContext& context) const {
  const ResolvedProperties& resolved = propertiesFor(object, context.registryGeneration);
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    const ClassRegistry::PropertyHandle& property = resolved.properties[i];
    // An attribute the class does not have is skipped.
    if (!property) continue;
    if (const JsonBaseMap* keyPath = keyPaths_[i]) {
      // A key path gives the value it finds, unless that is a JSON null.
      const std::vector<std::string>& parts = keyPath->pathParts();
      const Value* json = parts.size() == 1 ? memberFor(i, dictionary) : valueAtPath(&dictionary, parts);
      if (json && !json->is_null()) setJson(object, property, *json);
      continue;
    }
    JsonMappedValue value = pairs_[i].map->deserializeJson(context);
    if (!value.isNothing()) setMapped(object, property, std::move(value));
  }
}

void JsonObjectMap::fill(const JsonMappedValue& dictionary, JsonDeserializeContext& context) const {
  for (const JsonPair& pair : pairs_) {
    JsonMappedValue value = pair.map->deserializeJson(context);
    if (!value.isNothing()) dictionary.set(pair.attribute, value);
  }
}

JsonMappedValue JsonObjectMap::deserializeJsonObject(JsonDeserializeContext& context, const Value& dictionary) const {
  JsonDeserializeContext::Nesting nesting(context);
  if (!nesting.entered()) return {};
  JsonMappedValue object = getOrCreateInstance(context);
  if (object.kind() == JsonMappedValue::Kind::Object) {
    fill(*object.object(), dictionary, context);
  } else if (object.kind() == JsonMappedValue::Kind::Dictionary) {
    fill(object, context);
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
