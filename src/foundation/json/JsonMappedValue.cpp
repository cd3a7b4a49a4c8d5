#include "foundation/json/JsonMappedValue.h"

#include <algorithm>

#include "platform/foundation/Json.h"

namespace kelvo {

struct JsonMappedValue::Storage {
  Value json;
  Array array;
  Dictionary dictionary;
};

JsonMappedValue::JsonMappedValue(const Value& json) : JsonMappedValue(Value(json)) {}

JsonMappedValue::JsonMappedValue(Value&& json) : kind_(Kind::Json), storage_(std::make_shared<Storage>()) {
  storage_->json = std::move(json);
  json_ = &storage_->json;
}

JsonMappedValue::JsonMappedValue(std::shared_ptr<KVCObject> object)
    : kind_(object ? Kind::Object : Kind::Nothing), object_(std::move(object)) {}

JsonMappedValue::JsonMappedValue(Array elements) : kind_(Kind::Array), storage_(std::make_shared<Storage>()) {
  storage_->array = std::move(elements);
}

JsonMappedValue JsonMappedValue::dictionary(std::initializer_list<Dictionary::value_type> entries) {
  JsonMappedValue value;
  value.kind_ = Kind::Dictionary;
  value.storage_ = std::make_shared<Storage>();
  for (const auto& [key, entry] : entries) value.storage_->dictionary.insert_or_assign(key, entry.owning());
  return value;
}

JsonMappedValue JsonMappedValue::borrowing(const Value& json) {
  JsonMappedValue value;
  value.kind_ = Kind::Json;
  value.json_ = &json;
  return value;
}

std::shared_ptr<KVCObject> JsonMappedValue::releaseObject() && {
  if (kind_ == Kind::Object) kind_ = Kind::Nothing;
  return std::move(object_);
}

const JsonMappedValue::Array& JsonMappedValue::elements() const {
  static const Array kNone;
  return kind_ == Kind::Array ? storage_->array : kNone;
}

ObjectArray JsonMappedValue::objects() const {
  ObjectArray objects;
  for (const JsonMappedValue& element : elements()) {
    if (element.object_) objects.push_back(element.object_);
  }
  return objects;
}

const JsonMappedValue::Dictionary& JsonMappedValue::entries() const {
  static const Dictionary kNone;
  return kind_ == Kind::Dictionary ? storage_->dictionary : kNone;
}

const JsonMappedValue* JsonMappedValue::find(std::string_view key) const {
  if (kind_ != Kind::Dictionary) return nullptr;
  auto it = storage_->dictionary.find(key);
  return it == storage_->dictionary.end() ? nullptr : &it->second;
}

void JsonMappedValue::set(const std::string& key, const JsonMappedValue& value) const {
  if (kind_ != Kind::Dictionary) return;
  std::vector<const Storage*> visited;
  if (value.reaches(storage_.get(), visited)) return;
  // Copied first: `value` may be an entry of this dictionary.
  JsonMappedValue stored = value.owning();
  storage_->dictionary.insert_or_assign(key, std::move(stored));
}

bool JsonMappedValue::reaches(const Storage* storage, std::vector<const Storage*>& visited) const {
  if (kind_ != Kind::Array && kind_ != Kind::Dictionary) return false;
  if (storage_.get() == storage) return true;
  // Shared dictionaries are walked once, so the walk stays linear.
  if (std::find(visited.begin(), visited.end(), storage_.get()) != visited.end()) return false;
  visited.push_back(storage_.get());
  for (const JsonMappedValue& element : storage_->array) {
    if (element.reaches(storage, visited)) return true;
  }
  for (const auto& [key, entry] : storage_->dictionary) {
    if (entry.reaches(storage, visited)) return true;
  }
  return false;
}

JsonMappedValue JsonMappedValue::owning() const {
  switch (kind_) {
    case Kind::Json:
      // Already owned when the value lives in our own storage.
      if (storage_) return *this;
      return JsonMappedValue(*json_);
    case Kind::Array: {
      bool borrows = false;
      for (const JsonMappedValue& element : storage_->array) {
        if ((element.kind_ == Kind::Json && !element.storage_) || element.kind_ == Kind::Array) {
          borrows = true;
          break;
        }
      }
      if (!borrows) return *this;
      Array elements;
      elements.reserve(storage_->array.size());
      for (const JsonMappedValue& element : storage_->array) elements.push_back(element.owning());
      return JsonMappedValue(std::move(elements));
    }
    default:
      return *this;
  }
}

}  // namespace kelvo
