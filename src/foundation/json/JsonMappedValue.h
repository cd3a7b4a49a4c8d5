// What the JSON object mapper yields and takes as its caller's arguments: nothing,
// a JSON value (text, number, boolean, or an array or dictionary passed on
// unmapped), an object of a registered class, an array of mapped elements, or a
// dictionary from key to mapped value. A plain value type, copied freely; copies
// of a dictionary share its entries, as references to one mutable dictionary do.
// Not synchronised: a dictionary is changed by one thread at a time.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class JsonMappedValue {
 public:
  enum class Kind { Nothing, Json, Object, Array, Dictionary };
  using Array = std::vector<JsonMappedValue>;
  using Dictionary = std::map<std::string, JsonMappedValue, std::less<>>;

  // Nothing.
  JsonMappedValue() = default;
  // A JSON value, copied. A JSON null is a value too (not nothing).
  explicit JsonMappedValue(const Value& json);
  explicit JsonMappedValue(Value&& json);
  // An object; nothing when `object` is null.
  JsonMappedValue(std::shared_ptr<KVCObject> object);  // NOLINT(implicit)
  template <typename T>
  requires(std::is_base_of_v<KVCObject, T> && !std::is_same_v<T, KVCObject>)
      JsonMappedValue(std::shared_ptr<T> object)  // NOLINT(implicit)
      : JsonMappedValue(std::shared_ptr<KVCObject>(std::move(object))) {}
  // An array of mapped elements, in order.
  explicit JsonMappedValue(Array elements);

  // A new dictionary, for instance the arguments of a mapping call:
  //   JsonMappedValue::dictionary({{"user", user}})
  static JsonMappedValue dictionary(std::initializer_list<Dictionary::value_type> entries = {});
  // A JSON value referred to without a copy: `json` must outlive the result
  // and every copy of it. The mapper uses it within one call; see owning().
  static JsonMappedValue borrowing(const Value& json);

  Kind kind() const { return kind_; }
  bool isNothing() const { return kind_ == Kind::Nothing; }
  explicit operator bool() const { return kind_ != Kind::Nothing; }

  // The JSON value; null pointer unless kind() is Json.
  const Value* json() const { return json_; }
  // The object; null unless kind() is Object.
  const std::shared_ptr<KVCObject>& object() const { return object_; }
  // The object, moved out; this value is left nothing.
  std::shared_ptr<KVCObject> releaseObject() &&;
  template <typename T>
  std::shared_ptr<T> objectAs() const {
    return std::dynamic_pointer_cast<T>(object_);
  }
  // The elements; empty unless kind() is Array.
  const Array& elements() const;
  // The elements that are objects, in order (others skipped).
  ObjectArray objects() const;
  template <typename T>
  std::vector<std::shared_ptr<T>> objectsAs() const {
    std::vector<std::shared_ptr<T>> typed;
    for (const JsonMappedValue& element : elements()) {
      if (auto object = element.objectAs<T>()) typed.push_back(std::move(object));
    }
    return typed;
  }

  // The entries; empty unless kind() is Dictionary.
  const Dictionary& entries() const;
  // The entry of `key`; null when absent or when this is not a dictionary.
  const JsonMappedValue* find(std::string_view key) const;
  // Sets the entry of `key` in a dictionary (seen through every copy), the
  // value owning() its JSON. Does nothing on other kinds, and nothing when
  // the value is or holds this dictionary: a dictionary never holds itself.
  void set(const std::string& key, const JsonMappedValue& value) const;

  // The same value holding its own copy of every borrowed JSON value, so that
  // it may outlive what it was borrowed from. Dictionaries stay shared.
  JsonMappedValue owning() const;

 private:
  struct Storage;

  // Whether `storage` is this value's dictionary or one inside it.
  bool reaches(const Storage* storage, std::vector<const Storage*>& visited) const;

  Kind kind_ = Kind::Nothing;
  // Kind Json: the value, borrowed or pointing into storage_.
  const Value* json_ = nullptr;
  std::shared_ptr<KVCObject> object_;
  // An owned JSON value, the array's elements or the dictionary's entries.
  std::shared_ptr<Storage> storage_;
};

}  // namespace kelvo
