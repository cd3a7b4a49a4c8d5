#include "platform/foundation/ClassRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ValueConversion.h"

namespace kelvo {

namespace {

// Not noexcept on purpose: the standard tables then keep each node's hash,
// so walking a bucket or growing the table compares stored hashes and never
// reads the names of the other types, which lie scattered over the
// program's read-only data (the launch registers hundreds of classes, and
// each first read of such a page stops the thread).
struct TypeHash {
  std::size_t operator()(std::type_index type) const { return type.hash_code(); }
};

}  // namespace

struct ClassRegistry::ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::optional<std::type_index> superType;
  Factory factory;
  std::vector<std::string> order;
  std::unordered_map<std::string, Accessors> properties;
};

struct ClassRegistry::Table {
  std::unordered_map<std::string, ClassInfo> classes;
  std::unordered_map<std::type_index, std::string, TypeHash> names;
  // Counts the changes to the table (see ClassRegistry::generation).
  std::atomic<std::uint64_t> generation{0};

  static Table& shared() {
    static Table table;
    return table;
  }

  ClassInfo* find(const std::string& name) {
    auto it = classes.find(name);
    if (it == classes.end() && ClassRegistry::completeDeferred()) it = classes.find(name);
    return it == classes.end() ? nullptr : &it->second;
  }

  // The name a C++ type is registered under; null when none.
  const std::string* nameOf(std::type_index type) {
    auto it = names.find(type);
    if (it == names.end() && ClassRegistry::completeDeferred()) it = names.find(type);
    return it == names.end() ? nullptr : &it->second;
  }

  ClassInfo* find(std::type_index type) {
    const std::string* name = nameOf(type);
    return name ? find(*name) : nullptr;
  }

  // The units of registerLater not run yet.
  std::vector<std::function<void()>> deferred;

  ClassInfo* superclassOf(const ClassInfo& info) { return info.superType ? find(*info.superType) : nullptr; }

  // The property of the class or its nearest superclass that has it.
  const Accessors* findProperty(const std::string& className, const std::string& key) {
    ClassInfo* info = find(className);
    // The depth bound only guards against a superclass chain made circular
    // by redefining a class under another type.
    for (int depth = 0; info && depth < 64; ++depth) {
      if (auto it = info->properties.find(key); it != info->properties.end()) return &it->second;
      info = superclassOf(*info);
    }
    return nullptr;
  }

  // The property as the object's class has it: the class it names first,
  // then the registered C++ bases of its dynamic type, nearest first. A view
  // of an unregistered subclass thus answers for the keys its registered
  // base class declares, as an instance of a subclass does on the platform.
  const Accessors* findProperty(const KVCObject& object, const std::string& key) {
    if (const Accessors* accessors = findProperty(object.className(), key)) return accessors;
    for (const std::string& name : registeredAncestors(typeid(object))) {
      if (const Accessors* accessors = findProperty(name, key)) return accessors;
    }
    return nullptr;
  }

 private:
  // Registered classes among the C++ bases of `type` (itself included),
  // breadth first; remembered per type until the table changes. Guarded:
  // the mapper reads models by key off the main thread.
  std::vector<std::string> registeredAncestors(const std::type_info& type) {
    std::lock_guard<std::mutex> lock(ancestorsMutex_);
    const std::uint64_t current = generation.load();
    if (ancestorsGeneration_ != current) {
      ancestors_.clear();
      ancestorsGeneration_ = current;
    }
    auto [it, inserted] = ancestors_.try_emplace(std::type_index(type));
    if (!inserted) return it->second;
    std::deque<const std::type_info*> pending{&type};
    std::unordered_set<std::type_index> seen;
    while (!pending.empty()) {
      const std::type_info* next = pending.front();
      pending.pop_front();
      if (!seen.insert(*next).second) continue;
      if (auto name = names.find(*next); name != names.end()) it->second.push_back(name->second);
      if (auto* single = dynamic_cast<const abi::__si_class_type_info*>(next)) {
        pending.push_back(single->__base_type);
      } else if (auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(next)) {
        for (unsigned i = 0; i < multiple->__base_count; ++i) pending.push_back(multiple->__base_info[i].__base_type);
      }
    }
    return it->second;
  }

  std::mutex ancestorsMutex_;
  std::uint64_t ancestorsGeneration_ = 0;
  std::unordered_map<std::type_index, std::vector<std::string>, TypeHash> ancestors_;
};

namespace {

std::string demangled(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : type.name();
  std::free(name);
  return result;
}

// How an object names itself in exception reasons: its registered class, or
// its C++ type when it has none.
std::string displayName(const KVCObject& object) {
  std::string name = object.className();
  return name.empty() ? demangled(typeid(object)) : name;
}

[[noreturn]] void throwUndefinedKey(const KVCObject& object, const std::string& key, bool setting) {
  throw Exception(kUndefinedKeyException, "[<" + displayName(object) + "> " +
                                              (setting ? "setValue:forUndefinedKey:" : "valueForUndefinedKey:") +
                                              "]: this class is not key value coding-compliant for the key " + key +
                                              ".");
}

std::vector<std::string> splitKeyPath(const std::string& keyPath) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = keyPath.find('.', start);
    parts.push_back(keyPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

}  // namespace

// Registration.

void ClassRegistry::registerLater(std::function<void()> unit) {
  if (unit) Table::shared().deferred.push_back(std::move(unit));
}

bool ClassRegistry::completeDeferred() {
  Table& table = Table::shared();
  if (table.deferred.empty() || !isMainThread()) return false;
  // Taken out first: a unit's own lookups that miss find nothing left to
  // run, and a unit that registers more of them adds to a fresh list.
  const auto units = std::exchange(table.deferred, {});
  for (const auto& unit : units) unit();
  return true;
}

void ClassRegistry::beginClass(const std::string& className, std::type_index type, Factory factory) {
  Table& table = Table::shared();
  ++table.generation;
  ClassInfo info;
  info.name = className;
  info.type = type;
  info.factory = std::move(factory);
  table.classes[className] = std::move(info);
  table.names[type] = className;
}

void ClassRegistry::setFactory(const std::string& className, Factory factory) {
  ++Table::shared().generation;
  if (ClassInfo* info = Table::shared().find(className)) info->factory = std::move(factory);
}

void ClassRegistry::setSuperclass(const std::string& className, std::type_index superType) {
  ++Table::shared().generation;
  if (ClassInfo* info = Table::shared().find(className)) info->superType = superType;
}

void ClassRegistry::addProperty(const std::string& className, const std::string& key, Accessors accessors) {
  ++Table::shared().generation;
  ClassInfo* info = Table::shared().find(className);
  if (!info) return;
  if (!info->properties.count(key)) info->order.push_back(key);
  info->properties[key] = std::move(accessors);
}

// Classes.

std::shared_ptr<KVCObject> ClassRegistry::create(const std::string& className) {
  ClassInfo* info = Table::shared().find(className);
  if (!info || !info->factory) return nullptr;
  return info->factory();
}

bool ClassRegistry::isRegistered(const std::string& className) { return Table::shared().find(className) != nullptr; }

std::string ClassRegistry::classNameOf(const KVCObject& object) {
  const std::string* name = Table::shared().nameOf(typeid(object));
  return name ? *name : std::string();
}

std::vector<std::string> ClassRegistry::classChain(const std::string& className) {
  Table& table = Table::shared();
  std::vector<std::string> chain;
  for (ClassInfo* info = table.find(className); info && chain.size() < 64; info = table.superclassOf(*info)) {
    chain.push_back(info->name);
  }
  return chain;
}

std::vector<std::string> ClassRegistry::propertyNames(const std::string& className) {
  Table& table = Table::shared();
  std::vector<const ClassInfo*> chain;
  for (ClassInfo* info = table.find(className); info && chain.size() < 64; info = table.superclassOf(*info)) {
    chain.push_back(info);
  }
  std::vector<std::string> names;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const std::string& name : (*it)->order) {
      // A subclass redefining an inherited property keeps its first place.
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  return names;
}

std::optional<PropertyKind> ClassRegistry::propertyKind(const std::string& className, const std::string& key) {
  const Accessors* accessors = Table::shared().findProperty(className, key);
  if (!accessors) return std::nullopt;
  return accessors->kind;
}

std::string ClassRegistry::propertyClassName(const std::string& className, const std::string& key) {
  Table& table = Table::shared();
  const Accessors* accessors = table.findProperty(className, key);
  if (!accessors || (accessors->kind != PropertyKind::Object && accessors->kind != PropertyKind::ObjectArray)) {
    return {};
  }
  const std::string* name = table.nameOf(accessors->elementType);
  return name ? *name : std::string();
}

// Values by key.

namespace {

const char* kindName(PropertyKind kind) {
  switch (kind) {
    case PropertyKind::String:
      return "string";
    case PropertyKind::Integer:
      return "integer";
    case PropertyKind::Unsigned:
      return "unsigned";
    case PropertyKind::Double:
      return "double";
    case PropertyKind::Bool:
      return "bool";
    case PropertyKind::Value:
      return "value";
    case PropertyKind::Object:
      return "object";
    case PropertyKind::ObjectArray:
      return "object array";
  }
  return "unknown";
}

}  // namespace

namespace {

// Converts objects to dictionaries of their properties; `stack` holds the
// objects being converted, so a reference back to one of them becomes null
// instead of recursing forever.
Value objectToValue(const KVCObject* object, std::vector<const KVCObject*>& stack);

}  // namespace

void ClassRegistry::changeNotifying(KVCObject& object, const std::string& key, const std::function<void()>& change) {
  object.willChangeValueForKey(key);
  try {
    change();
  } catch (...) {
    // Nothing changed: forget the announced old value, tell no observer.
    object.abandonChangeForKey(key);
    throw;
  }
  object.didChangeValueForKey(key);
}

void ClassRegistry::setValueForKey(KVCObject& object, const std::string& key, const Value& value) {
  const Accessors* accessors = Table::shared().findProperty(object, key);
  if (!accessors) throwUndefinedKey(object, key, true);
  switch (accessors->kind) {
    case PropertyKind::Object:
      if (!value.is_null()) {
        throw Exception(kInvalidArgumentException, "[<" + displayName(object) + "> setValue:forKey:]: the key " + key +
                                                       " holds an object; a " + value.type_name() +
                                                       " cannot be stored in it.");
      }
      changeNotifying(object, key, [&] { accessors->setObject(object, nullptr); });
      break;
    case PropertyKind::ObjectArray:
      if (!value.is_null() && !(value.is_array() && value.empty())) {
        throw Exception(kInvalidArgumentException, "[<" + displayName(object) + "> setValue:forKey:]: the key " + key +
                                                       " holds an array of objects; a " + value.type_name() +
                                                       " cannot be stored in it.");
      }
      changeNotifying(object, key, [&] { accessors->setObjects(object, {}); });
      break;
    default:
      changeNotifying(object, key, [&] { accessors->setValue(object, value); });
      break;
  }
}

Value ClassRegistry::valueForKey(const KVCObject& object, const std::string& key) {
  const Accessors* accessors = Table::shared().findProperty(object, key);
  if (!accessors) throwUndefinedKey(object, key, false);
  std::vector<const KVCObject*> stack{&object};
  Value out;
  switch (accessors->kind) {
    case PropertyKind::Object:
      out = objectToValue(accessors->getObject(object).get(), stack);
      break;
    case PropertyKind::ObjectArray:
      out = Value::array();
      for (const auto& element : accessors->getObjects(object)) out.push_back(objectToValue(element.get(), stack));
      break;
    default:
      accessors->getValue(object, out);
      break;
  }
  return out;
}

namespace {

Value objectToValue(const KVCObject* object, std::vector<const KVCObject*>& stack) {
  if (!object || std::find(stack.begin(), stack.end(), object) != stack.end()) return nullptr;
  stack.push_back(object);
  Value dictionary = Value::object();
  for (const std::string& key : ClassRegistry::propertyNames(object->className())) {
    switch (*ClassRegistry::propertyKind(object->className(), key)) {
      case PropertyKind::Object:
        dictionary[key] = objectToValue(ClassRegistry::objectForKey(*object, key).get(), stack);
        break;
      case PropertyKind::ObjectArray: {
        Value array = Value::array();
        for (const auto& element : ClassRegistry::objectsForKey(*object, key)) {
          array.push_back(objectToValue(element.get(), stack));
        }
        dictionary[key] = std::move(array);
        break;
      }
      default:
        dictionary[key] = ClassRegistry::valueForKey(*object, key);
        break;
    }
  }
  stack.pop_back();
  return dictionary;
}

}  // namespace

// Objects by key.

namespace {

[[noreturn]] void throwWrongKind(const KVCObject& object, const std::string& key, PropertyKind kind,
                                 const char* wanted) {
  throw Exception(kInvalidArgumentException,
                  "[<" + displayName(object) + ">]: the key " + key + " holds a" +
                      (kind == PropertyKind::Integer || kind == PropertyKind::Object ? "n " : " ") + kindName(kind) +
                      ", not " + wanted + ".");
}

}  // namespace

void ClassRegistry::setObjectForKey(KVCObject& object, const std::string& key, std::shared_ptr<KVCObject> value) {
  const Accessors* accessors = Table::shared().findProperty(object, key);
  if (!accessors) throwUndefinedKey(object, key, true);
  if (accessors->kind != PropertyKind::Object) throwWrongKind(object, key, accessors->kind, "an object");
  changeNotifying(object, key, [&] { accessors->setObject(object, std::move(value)); });
}

std::shared_ptr<KVCObject> ClassRegistry::objectForKey(const KVCObject& object, const std::string& key) {
  const Accessors* accessors = Table::shared().findProperty(object, key);
  if (!accessors) throwUndefinedKey(object, key, false);
  if (accessors->kind != PropertyKind::Object) throwWrongKind(object, key, accessors->kind, "an object");
  return accessors->getObject(object);
}

void ClassRegistry::setObjectsForKey(KVCObject& object, const std::string& key, ObjectArray values) {
  const Accessors* accessors = Table::shared().findProperty(object, key);
  if (!accessors) throwUndefinedKey(object, key, true);
  if (accessors->kind != PropertyKind::ObjectArray) throwWrongKind(object, key, accessors->kind, "an object array");
  changeNotifying(object, key, [&] { accessors->setObjects(object, std::move(values)); });
}

ObjectArray ClassRegistry::objectsForKey(const KVCObject& object, const std::string& key) {
  const Accessors* accessors = Table::shared().findProperty(object, key);
  if (!accessors) throwUndefinedKey(object, key, false);
  if (accessors->kind != PropertyKind::ObjectArray) throwWrongKind(object, key, accessors->kind, "an object array");
  return accessors->getObjects(object);
}

// Key paths.

namespace {

Value valueAtPath(const KVCObject& object, const std::vector<std::string>& parts, std::size_t index);

// The remaining steps inside a Value: dictionaries only.
Value valueInside(const Value& value, const std::vector<std::string>& parts, std::size_t index) {
  const Value* current = &value;
  for (; index < parts.size(); ++index) {
    if (!current->is_object()) return nullptr;
    auto it = current->find(parts[index]);
    if (it == current->end()) return nullptr;
    current = &*it;
  }
  return *current;
}

Value valueAtPath(const KVCObject& object, const std::vector<std::string>& parts, std::size_t index) {
  const std::string& key = parts[index];
  if (index + 1 == parts.size()) return ClassRegistry::valueForKey(object, key);
  std::optional<PropertyKind> kind = ClassRegistry::propertyKind(object.className(), key);
  if (!kind) throwUndefinedKey(object, key, false);
  switch (*kind) {
    case PropertyKind::Object: {
      std::shared_ptr<KVCObject> next = ClassRegistry::objectForKey(object, key);
      return next ? valueAtPath(*next, parts, index + 1) : Value();
    }
    case PropertyKind::ObjectArray: {
      Value values = Value::array();
      for (const auto& element : ClassRegistry::objectsForKey(object, key)) {
        values.push_back(element ? valueAtPath(*element, parts, index + 1) : Value());
      }
      return values;
    }
    case PropertyKind::Value:
      return valueInside(ClassRegistry::valueForKey(object, key), parts, index + 1);
    default:
      return nullptr;
  }
}

void setValueAtPath(KVCObject& object, const std::vector<std::string>& parts, std::size_t index, const Value& value) {
  const std::string& key = parts[index];
  if (index + 1 == parts.size()) {
    ClassRegistry::setValueForKey(object, key, value);
    return;
  }
  std::optional<PropertyKind> kind = ClassRegistry::propertyKind(object.className(), key);
  if (!kind) throwUndefinedKey(object, key, false);
  switch (*kind) {
    case PropertyKind::Object:
      if (std::shared_ptr<KVCObject> next = ClassRegistry::objectForKey(object, key)) {
        setValueAtPath(*next, parts, index + 1, value);
      }
      break;
    case PropertyKind::ObjectArray:
      for (const auto& element : ClassRegistry::objectsForKey(object, key)) {
        if (element) setValueAtPath(*element, parts, index + 1, value);
      }
      break;
    case PropertyKind::Value: {
      // Change a copy and store it back through the setter, so that
      // observers of the property hear of it.
      Value whole = ClassRegistry::valueForKey(object, key);
      Value* current = &whole;
      for (std::size_t i = index + 1; i + 1 < parts.size(); ++i) {
        if (!current->is_object()) return;
        auto it = current->find(parts[i]);
        if (it == current->end()) return;
        current = &*it;
      }
      if (!current->is_object()) return;
      (*current)[parts.back()] = value;
      ClassRegistry::setValueForKey(object, key, whole);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void ClassRegistry::setValueForKeyPath(KVCObject& object, const std::string& keyPath, const Value& value) {
  setValueAtPath(object, splitKeyPath(keyPath), 0, value);
}

Value ClassRegistry::valueForKeyPath(const KVCObject& object, const std::string& keyPath) {
  return valueAtPath(object, splitKeyPath(keyPath), 0);
}

// Observation.

void ClassRegistry::addObserver(KVCObject& object, const void* observer, const std::string& key, const void* context,
                                KeyValueObserverBlock block) {
  if (!Table::shared().findProperty(object, key)) throwUndefinedKey(object, key, false);
  object.addObserver(observer, key, context, std::move(block));
}

namespace {

[[noreturn]] void throwNotObserving(const KVCObject& object, const void* observer, const std::string& key) {
  char address[32];
  std::snprintf(address, sizeof address, "%p", observer);
  throw Exception(kRangeException, std::string("Cannot remove an observer <") + address + "> for the key path \"" +
                                       key + "\" from <" + displayName(object) +
                                       "> because it is not registered as an observer.");
}

}  // namespace

void ClassRegistry::removeObserver(KVCObject& object, const void* observer, const std::string& key) {
  if (!object.removeObserver(observer, key, nullptr, false)) throwNotObserving(object, observer, key);
}

void ClassRegistry::removeObserver(KVCObject& object, const void* observer, const std::string& key,
                                   const void* context) {
  if (!object.removeObserver(observer, key, context, true)) throwNotObserving(object, observer, key);
}

// Resolved handles.

std::uint64_t ClassRegistry::generation() { return Table::shared().generation.load(std::memory_order_acquire); }

ClassRegistry::ClassHandle ClassRegistry::resolveClass(const std::string& className) {
  ClassHandle handle;
  handle.info_ = Table::shared().find(className);
  return handle;
}

ClassRegistry::PropertyHandle ClassRegistry::resolveProperty(const std::string& className, const std::string& key) {
  PropertyHandle handle;
  handle.accessors_ = Table::shared().findProperty(className, key);
  if (handle.accessors_) handle.key_ = key;
  return handle;
}

std::shared_ptr<KVCObject> ClassRegistry::create(const ClassHandle& handle) {
  if (!handle.info_ || !handle.info_->factory) return nullptr;
  return handle.info_->factory();
}

void ClassRegistry::setValue(KVCObject& object, const PropertyHandle& property, const Value& value) {
  const Accessors& accessors = *property.accessors_;
  const std::string& key = property.key_;
  switch (accessors.kind) {
    case PropertyKind::Object:
    case PropertyKind::ObjectArray:
      // Rare: the checks and messages of setValueForKey.
      setValueForKey(object, key, value);
      return;
    default:
      break;
  }
  // Nobody to tell: the common case on this path, which runs per field.
  if (!object.observation_) {
    accessors.setValue(object, value);
    return;
  }
  object.willChangeValueForKey(key);
  try {
    accessors.setValue(object, value);
  } catch (...) {
    object.abandonChangeForKey(key);
    throw;
  }
  object.didChangeValueForKey(key);
}

void ClassRegistry::setObject(KVCObject& object, const PropertyHandle& property, std::shared_ptr<KVCObject> value) {
  const Accessors& accessors = *property.accessors_;
  if (accessors.kind != PropertyKind::Object) throwWrongKind(object, property.key_, accessors.kind, "an object");
  if (!object.observation_) {
    accessors.setObject(object, std::move(value));
    return;
  }
  object.willChangeValueForKey(property.key_);
  try {
    accessors.setObject(object, std::move(value));
  } catch (...) {
    object.abandonChangeForKey(property.key_);
    throw;
  }
  object.didChangeValueForKey(property.key_);
}

void ClassRegistry::setObjects(KVCObject& object, const PropertyHandle& property, ObjectArray values) {
  const Accessors& accessors = *property.accessors_;
  if (accessors.kind != PropertyKind::ObjectArray) {
    throwWrongKind(object, property.key_, accessors.kind, "an object array");
  }
  if (!object.observation_) {
    accessors.setObjects(object, std::move(values));
    return;
  }
  object.willChangeValueForKey(property.key_);
  try {
    accessors.setObjects(object, std::move(values));
  } catch (...) {
    object.abandonChangeForKey(property.key_);
    throw;
  }
  object.didChangeValueForKey(property.key_);
}

// Conversions.

std::int64_t ClassRegistry::integerFromValue(const Value& value) {
  return ValueConversion::integerFromValue(value);
}

std::uint64_t ClassRegistry::unsignedFromValue(const Value& value) {
  return ValueConversion::unsignedFromValue(value);
}

double ClassRegistry::doubleFromValue(const Value& value) {
  return ValueConversion::doubleFromValue(value);
}

bool ClassRegistry::boolFromValue(const Value& value) {
  return ValueConversion::boolFromValue(value);
}

std::string ClassRegistry::stringFromValue(const Value& value) {
  switch (value.type()) {
    case Value::value_t::string:
      return value.get<std::string>();
    case Value::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case Value::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case Value::value_t::number_float:
      return ValueConversion::textFromDouble(value.get<double>());
    case Value::value_t::boolean:
      return value.get<bool>() ? "1" : "0";
    case Value::value_t::null:
      return {};
    default:
      return value.dump();
  }
}

void ClassRegistry::storeInteger(Value& out, std::int64_t number) { out = number; }
void ClassRegistry::storeUnsigned(Value& out, std::uint64_t number) { out = number; }
void ClassRegistry::storeDouble(Value& out, double number) { out = number; }
void ClassRegistry::storeBool(Value& out, bool flag) { out = flag; }
void ClassRegistry::storeString(Value& out, const std::string& text) { out = text; }
bool ClassRegistry::isNull(const Value& value) { return value.is_null(); }
void ClassRegistry::storeNull(Value& out) { out = nullptr; }

void ClassRegistry::throwWrongOwner(const KVCObject& object, const std::type_info& owner) {
  throw Exception(kInvalidArgumentException, "[<" + displayName(object) + ">]: the property belongs to " +
                                                 demangled(owner) + ", which this object is not.");
}

void ClassRegistry::throwWrongElement(const KVCObject& object, const std::string& key, const KVCObject& element,
                                      const std::type_info& expected) {
  throw Exception(kInvalidArgumentException, "[<" + displayName(object) + "> setValue:forKey:]: the key " + key +
                                                 " holds " + demangled(expected) + " objects, not " +
                                                 displayName(element) + ".");
}

void ClassRegistry::throwReadOnly(const KVCObject& object, const std::string& key) {
  throwUndefinedKey(object, key, true);
}

}  // namespace kelvo
