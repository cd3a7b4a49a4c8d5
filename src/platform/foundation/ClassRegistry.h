// The runtime class registry: the client's key-value coding. A class derived
// from KVCObject registers once, next to its definition, from its library's
// register function (linkers drop archive members nobody references):
//
//   ClassRegistry::define<User>("User")
//       .superclass<Person>()
//       .property("uid", &User::uid)
//       .property("name", &User::name, &User::setName)  // getter and setter
//       .property("avatar", &User::avatar);             // shared_ptr<Image>
//
// after which objects are created by class name and their properties read and
// written by key and key path, with the platform's value conversions, and
// observed. A class inherits the properties of the superclass it declares.
// Static functions over one process-wide table. Main thread: classes are
// defined at start-up (or by a unit registered later, at the first lookup
// that misses: see registerLater); after that, lookups only read the table,
// but setting a value notifies observers on the calling thread.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/foundation/KVCObject.h"
#include "platform/foundation/Value.h"

namespace kelvo {

// The kind of a registered property, deduced from the field's C++ type:
// std::string; signed integers and enums (Integer); unsigned integers;
// float/double; bool; Value (a raw dictionary, array or scalar);
// std::optional of a text, number or bool (the kind of what it holds; null
// sets and reads as nullopt);
// std::shared_ptr<T> of a KVCObject class (Object); std::vector of those
// (ObjectArray).
enum class PropertyKind { String, Integer, Unsigned, Double, Bool, Value, Object, ObjectArray };

using ObjectArray = std::vector<std::shared_ptr<KVCObject>>;

class ClassRegistry {
 public:
  template <typename C>
  class Builder;

  // Registers class `C` under `className` (replacing an earlier definition of
  // that name) with a factory making a default-constructed C, and returns the
  // builder that lists its properties.
  template <typename C>
  static Builder<C> define(const std::string& className);

  // A new object of the class; null when the name is unknown or the class has
  // no factory (not default-constructible and none given).
  static std::shared_ptr<KVCObject> create(const std::string& className);
  static bool isRegistered(const std::string& className);
  // The registered name of the object's dynamic type; empty when unregistered.
  static std::string classNameOf(const KVCObject& object);

  // Sets a property from a Value with the platform's conversions:
  //  - string property: a number gives its text (an integral number without
  //    ".0"), a bool "1"/"0", null "", a dictionary or array its JSON text;
  //  - number property: a string gives its leading number ("12" -> 12,
  //    "3.5" -> 3.5, "abc" -> 0; integers stop at the "."), a bool 1/0, null
  //    and anything else 0; out-of-range numbers clamp to the field's range
  //    (negative into unsigned gives 0);
  //  - bool property: a number is true when not 0; a string is true when it
  //    starts (after blanks) with Y, y, T, t or a digit 1-9 after an optional
  //    sign and zeros ("true", "YES", "1"); null false;
  //  - Value property: stored as given;
  //  - optional property: null gives nullopt, anything else converts as for
  //    the held type; nullopt reads as null;
  //  - object and object-array properties accept only null (which clears
  //    them); set objects with setObjectForKey / setObjectsForKey.
  // Observers of the key are notified. Throws kelvo::Exception
  // kUndefinedKeyException when the class has no such property (or it is
  // read-only), kInvalidArgumentException for a non-null Value into an object
  // property.
  static void setValueForKey(KVCObject& object, const std::string& key, const Value& value);
  // The property as a Value: text, number, bool, the stored Value; an object
  // as a dictionary of its properties (null when unset; a reference back to
  // an object already being converted becomes null), an object array as an
  // array of those. Throws kUndefinedKeyException for an unknown key.
  static Value valueForKey(const KVCObject& object, const std::string& key);

  // "a.b.c": each step but the last goes through an object property, into
  // every element of an object-array property (valueForKeyPath then gives
  // the array of their values), or into the dictionaries of a Value property.
  // A null object or a missing dictionary key on the way gives null (get) or
  // sets nothing (set); so does a step through a scalar. Unknown keys of an
  // object throw as valueForKey / setValueForKey do.
  static void setValueForKeyPath(KVCObject& object, const std::string& keyPath, const Value& value);
  static Value valueForKeyPath(const KVCObject& object, const std::string& keyPath);

  // Object and object-array properties. Setting an object that is not of the
  // property's class throws kInvalidArgumentException; getting or setting a
  // key of another kind throws kInvalidArgumentException too.
  static void setObjectForKey(KVCObject& object, const std::string& key, std::shared_ptr<KVCObject> value);
  static std::shared_ptr<KVCObject> objectForKey(const KVCObject& object, const std::string& key);
  static void setObjectsForKey(KVCObject& object, const std::string& key, ObjectArray values);
  static ObjectArray objectsForKey(const KVCObject& object, const std::string& key);

  // The class and its registered superclasses, the class first; empty for
  // an unknown class.
  static std::vector<std::string> classChain(const std::string& className);
  // The class's properties, the superclasses' first, in definition order;
  // empty for an unknown class.
  static std::vector<std::string> propertyNames(const std::string& className);
  // nullopt when the class or the property is unknown.
  static std::optional<PropertyKind> propertyKind(const std::string& className, const std::string& key);
  // The registered class of an object or object-array property's elements;
  // empty for other kinds, unknown keys, and elements typed as any KVCObject.
  static std::string propertyClassName(const std::string& className, const std::string& key);

  // Key-value observation. `block` runs on every setValueForKey of `key` on
  // `object` (and every set through a key path ending there) and whenever the
  // class brackets its own change with will/didChangeValueForKey, after the
  // change, with the new and old values and `context`. Registering twice
  // notifies twice. An observer removed during a notification is not called
  // by it after its removal. `observer` is only an identity (never called
  // through); the block should capture the observer weakly. Throws
  // kUndefinedKeyException when the class has no such property.
  static void addObserver(KVCObject& object, const void* observer, const std::string& key, const void* context,
                          KeyValueObserverBlock block);
  // Removes the latest registration of `observer` for `key` (and `context`).
  // Throws kRangeException when there is none, as the platform does.
  static void removeObserver(KVCObject& object, const void* observer, const std::string& key);
  static void removeObserver(KVCObject& object, const void* observer, const std::string& key, const void* context);

  // Handles for code that creates many objects of one class and sets the
  // same properties on each (the JSON mapper): looked up by name once, then
  // used without lookups. An empty handle stands for an unknown name. A
  // handle is valid while generation() is unchanged; defining or changing
  // any class starts a new generation, after which handles must be resolved
  // again.
  class ClassHandle;
  class PropertyHandle;
  static std::uint64_t generation();
  static ClassHandle resolveClass(const std::string& className);
  // The property of the class or of its nearest superclass that has it.
  static PropertyHandle resolveProperty(const std::string& className, const std::string& key);
  // As create(className); null for an empty handle or a class without factory.
  static std::shared_ptr<KVCObject> create(const ClassHandle& handle);
  // As setValueForKey, setObjectForKey and setObjectsForKey of the handle's
  // key, with the same conversions, observer notifications and exceptions.
  // Requires: a non-empty handle resolved for the object's class or one of
  // its superclasses (another object throws kInvalidArgumentException).
  static void setValue(KVCObject& object, const PropertyHandle& property, const Value& value);
  static void setObject(KVCObject& object, const PropertyHandle& property, std::shared_ptr<KVCObject> value);
  static void setObjects(KVCObject& object, const PropertyHandle& property, ObjectArray values);

  // Registration the launch need not wait for. `unit` (a library's register
  // function) runs before the first lookup that misses answers: of this
  // registry, or of the registries that call completeDeferred() on a miss
  // (screens, interface files, action names). Units run once, in the order
  // given. Main thread.
  static void registerLater(std::function<void()> unit);
  // Runs the units registered later; true when any ran. Registration
  // belongs to the main thread: elsewhere this does nothing and a lookup
  // answers from what is registered. Work that reads the table off the main
  // thread (the mapper may) starts after the main thread has completed the
  // units whose classes it reads; the application leaves only screens for
  // later, which nothing maps.
  static bool completeDeferred();

 private:
  // Type-erased access to one property. Scalar and Value kinds use
  // setValue/getValue; Object and ObjectArray the object functions.
  struct Accessors {
    PropertyKind kind = PropertyKind::Value;
    // The C++ class of an object property or of an object array's elements.
    std::type_index elementType = typeid(void);
    std::function<void(KVCObject&, const Value&)> setValue;
    std::function<void(const KVCObject&, Value&)> getValue;
    std::function<void(KVCObject&, std::shared_ptr<KVCObject>)> setObject;
    std::function<std::shared_ptr<KVCObject>(const KVCObject&)> getObject;
    std::function<void(KVCObject&, ObjectArray)> setObjects;
    std::function<ObjectArray(const KVCObject&)> getObjects;
  };
  struct ClassInfo;
  struct Table;

  using Factory = std::function<std::shared_ptr<KVCObject>()>;
  // Runs `change` inside will/didChangeValueForKey(key) of `object`.
  static void changeNotifying(KVCObject& object, const std::string& key, const std::function<void()>& change);
  static void beginClass(const std::string& className, std::type_index type, Factory factory);
  static void setFactory(const std::string& className, Factory factory);
  static void setSuperclass(const std::string& className, std::type_index superType);
  static void addProperty(const std::string& className, const std::string& key, Accessors accessors);

  // Conversions, out of line so this header needs no JSON.
  static std::int64_t integerFromValue(const Value& value);
  static std::uint64_t unsignedFromValue(const Value& value);
  static double doubleFromValue(const Value& value);
  static bool boolFromValue(const Value& value);
  static std::string stringFromValue(const Value& value);
  static void storeInteger(Value& out, std::int64_t number);
  static void storeUnsigned(Value& out, std::uint64_t number);
  static void storeDouble(Value& out, double number);
  static void storeBool(Value& out, bool flag);
  static void storeString(Value& out, const std::string& text);
  static bool isNull(const Value& value);
  static void storeNull(Value& out);
  [[noreturn]] static void throwWrongOwner(const KVCObject& object, const std::type_info& owner);
  [[noreturn]] static void throwWrongElement(const KVCObject& object, const std::string& key, const KVCObject& element,
                                             const std::type_info& expected);
  [[noreturn]] static void throwReadOnly(const KVCObject& object, const std::string& key);

  template <typename T>
  struct IsSharedPtr : std::false_type {};
  template <typename T>
  struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
  template <typename T>
  struct IsOptional : std::false_type {};
  template <typename T>
  struct IsOptional<std::optional<T>> : std::true_type {};
  template <typename T>
  struct IsObjectVector : std::false_type {};
  template <typename T>
  struct IsObjectVector<std::vector<std::shared_ptr<T>>> : std::true_type {};
  template <typename>
  static constexpr bool kUnsupported = false;

  template <typename M>
  static constexpr PropertyKind kindOf() {
    if constexpr (std::is_same_v<M, bool>) {
      return PropertyKind::Bool;
    } else if constexpr (std::is_same_v<M, std::string>) {
      return PropertyKind::String;
    } else if constexpr (IsOptional<M>::value) {
      static_assert(!IsOptional<typename M::value_type>::value && !IsSharedPtr<typename M::value_type>::value &&
                        !std::is_same_v<typename M::value_type, Value>,
                    "optional properties hold a text, a number or a bool");
      return kindOf<typename M::value_type>();
    } else if constexpr (std::is_enum_v<M>) {
      return kindOf<std::underlying_type_t<M>>();
    } else if constexpr (std::is_integral_v<M>) {
      return std::is_signed_v<M> ? PropertyKind::Integer : PropertyKind::Unsigned;
    } else if constexpr (std::is_floating_point_v<M>) {
      return PropertyKind::Double;
    } else if constexpr (std::is_same_v<M, Value>) {
      return PropertyKind::Value;
    } else if constexpr (IsSharedPtr<M>::value) {
      static_assert(std::is_base_of_v<KVCObject, typename M::element_type>,
                    "object properties hold registered (KVCObject) classes");
      return PropertyKind::Object;
    } else if constexpr (IsObjectVector<M>::value) {
      static_assert(std::is_base_of_v<KVCObject, typename M::value_type::element_type>,
                    "object array properties hold registered (KVCObject) classes");
      return PropertyKind::ObjectArray;
    } else {
      static_assert(kUnsupported<M>, "unsupported property type");
      return PropertyKind::Value;
    }
  }

  template <typename N, typename W>
  static N clampTo(W number) {
    if constexpr (std::is_signed_v<W> && !std::is_signed_v<N>) {
      if (number < 0) return 0;
    }
    if constexpr (std::numeric_limits<N>::digits < std::numeric_limits<W>::digits) {
      using Common = std::common_type_t<N, W>;
      if (static_cast<Common>(number) > static_cast<Common>(std::numeric_limits<N>::max())) {
        return std::numeric_limits<N>::max();
      }
      if constexpr (std::is_signed_v<N> && std::is_signed_v<W>) {
        if (number < static_cast<W>(std::numeric_limits<N>::min())) return std::numeric_limits<N>::min();
      }
    }
    return static_cast<N>(number);
  }

  template <typename M>
  static M fromValue(const Value& value) {
    if constexpr (std::is_same_v<M, bool>) {
      return boolFromValue(value);
    } else if constexpr (std::is_same_v<M, std::string>) {
      return stringFromValue(value);
    } else if constexpr (IsOptional<M>::value) {
      if (isNull(value)) return std::nullopt;
      return fromValue<typename M::value_type>(value);
    } else if constexpr (std::is_enum_v<M>) {
      return static_cast<M>(fromValue<std::underlying_type_t<M>>(value));
    } else if constexpr (std::is_integral_v<M> && std::is_signed_v<M>) {
      return clampTo<M>(integerFromValue(value));
    } else if constexpr (std::is_integral_v<M>) {
      return clampTo<M>(unsignedFromValue(value));
    } else if constexpr (std::is_floating_point_v<M>) {
      return static_cast<M>(doubleFromValue(value));
    } else {
      return value;  // Value
    }
  }

  template <typename M>
  static void toValue(const M& field, Value& out) {
    if constexpr (std::is_same_v<M, bool>) {
      storeBool(out, field);
    } else if constexpr (std::is_same_v<M, std::string>) {
      storeString(out, field);
    } else if constexpr (IsOptional<M>::value) {
      if (field) {
        toValue(*field, out);
      } else {
        storeNull(out);
      }
    } else if constexpr (std::is_enum_v<M>) {
      toValue(static_cast<std::underlying_type_t<M>>(field), out);
    } else if constexpr (std::is_integral_v<M> && std::is_signed_v<M>) {
      storeInteger(out, field);
    } else if constexpr (std::is_integral_v<M>) {
      storeUnsigned(out, field);
    } else if constexpr (std::is_floating_point_v<M>) {
      storeDouble(out, static_cast<double>(field));
    } else {
      out = field;  // Value
    }
  }

  // The exact class is checked first: a dynamic_cast costs more than the
  // rest of a property access, and most accesses hit the object's own class.
  template <typename C>
  static C& ownerOf(KVCObject& object) {
    if (typeid(object) == typeid(C)) return static_cast<C&>(object);
    if (auto* owner = dynamic_cast<C*>(&object)) return *owner;
    throwWrongOwner(object, typeid(C));
  }
  template <typename C>
  static const C& ownerOf(const KVCObject& object) {
    if (typeid(object) == typeid(C)) return static_cast<const C&>(object);
    if (auto* owner = dynamic_cast<const C*>(&object)) return *owner;
    throwWrongOwner(object, typeid(C));
  }

  // `get(const KVCObject&)` returns the field (by value or reference);
  // `set(KVCObject&, M)` stores it. `key` names the property in errors.
  template <typename M, typename Get, typename Set>
  static Accessors makeAccessors(const std::string& key, Get get, Set set) {
    Accessors a;
    a.kind = kindOf<M>();
    if constexpr (IsSharedPtr<M>::value) {
      using T = typename M::element_type;
      a.elementType = typeid(T);
      a.setObject = [key, set](KVCObject& object, std::shared_ptr<KVCObject> value) {
        // The exact class first, as in ownerOf.
        // Through a plain reference: typeid of `*value` would call operator*
        // inside typeid, which some compilers warn of.
        const KVCObject* raw = value.get();
        std::shared_ptr<T> typed = raw && typeid(*raw) == typeid(T) ? std::static_pointer_cast<T>(std::move(value))
                                                                     : std::dynamic_pointer_cast<T>(value);
        if (value && !typed) throwWrongElement(object, key, *value, typeid(T));
        set(object, std::move(typed));
      };
      a.getObject = [get](const KVCObject& object) -> std::shared_ptr<KVCObject> { return get(object); };
    } else if constexpr (IsObjectVector<M>::value) {
      using T = typename M::value_type::element_type;
      a.elementType = typeid(T);
      a.setObjects = [key, set](KVCObject& object, ObjectArray values) {
        M typed;
        typed.reserve(values.size());
        for (auto& value : values) {
          std::shared_ptr<T> element = std::dynamic_pointer_cast<T>(value);
          if (value && !element) throwWrongElement(object, key, *value, typeid(T));
          typed.push_back(std::move(element));
        }
        set(object, std::move(typed));
      };
      a.getObjects = [get](const KVCObject& object) {
        const M& typed = get(object);
        return ObjectArray(typed.begin(), typed.end());
      };
    } else {
      a.setValue = [set](KVCObject& object, const Value& value) { set(object, fromValue<M>(value)); };
      a.getValue = [get](const KVCObject& object, Value& out) { toValue<M>(get(object), out); };
    }
    return a;
  }
};

template <typename C>
class ClassRegistry::Builder {
 public:
  explicit Builder(std::string className) : className_(std::move(className)) {}

  // Declares the registered superclass whose properties `C` inherits.
  template <typename Base>
  Builder& superclass() {
    static_assert(std::is_base_of_v<Base, C> && !std::is_same_v<Base, C>, "Base must be a base class of C");
    ClassRegistry::setSuperclass(className_, typeid(Base));
    return *this;
  }

  // Replaces the default factory (for classes built through a named
  // constructor).
  Builder& factory(std::function<std::shared_ptr<C>()> make) {
    ClassRegistry::setFactory(className_, [make = std::move(make)]() -> std::shared_ptr<KVCObject> { return make(); });
    return *this;
  }

  // A property stored in a field of C (or of one of its bases).
  template <typename M, typename Owner>
  Builder& property(const std::string& key, M Owner::*member) {
    static_assert(std::is_base_of_v<Owner, C>, "the field must belong to C or one of its bases");
    ClassRegistry::addProperty(className_, key,
                               makeAccessors<M>(
                                   key, [member](const KVCObject& o) -> const M& { return ownerOf<C>(o).*member; },
                                   [member](KVCObject& o, M value) { ownerOf<C>(o).*member = std::move(value); }));
    return *this;
  }

  // A property read and written through member functions.
  template <typename R, typename GetOwner, typename P, typename SetOwner>
  Builder& property(const std::string& key, R (GetOwner::*getter)() const, void (SetOwner::*setter)(P)) {
    static_assert(std::is_base_of_v<GetOwner, C> && std::is_base_of_v<SetOwner, C>,
                  "the accessors must belong to C or one of its bases");
    using M = std::remove_cvref_t<R>;
    ClassRegistry::addProperty(className_, key,
                               makeAccessors<M>(
                                   key, [getter](const KVCObject& o) -> M { return (ownerOf<C>(o).*getter)(); },
                                   [setter](KVCObject& o, M value) { (ownerOf<C>(o).*setter)(std::move(value)); }));
    return *this;
  }

  // A read-only property: setting it throws kUndefinedKeyException.
  template <typename R, typename GetOwner>
  Builder& property(const std::string& key, R (GetOwner::*getter)() const) {
    static_assert(std::is_base_of_v<GetOwner, C>, "the getter must belong to C or one of its bases");
    using M = std::remove_cvref_t<R>;
    ClassRegistry::addProperty(className_, key,
                               makeAccessors<M>(
                                   key, [getter](const KVCObject& o) -> M { return (ownerOf<C>(o).*getter)(); },
                                   [key](KVCObject& o, M) { throwReadOnly(o, key); }));
    return *this;
  }

 private:
  std::string className_;
};

class ClassRegistry::ClassHandle {
 public:
  ClassHandle() = default;
  explicit operator bool() const { return info_ != nullptr; }

 private:
  friend class ClassRegistry;
  const ClassInfo* info_ = nullptr;
};

class ClassRegistry::PropertyHandle {
 public:
  PropertyHandle() = default;
  explicit operator bool() const { return accessors_ != nullptr; }
  // Requires: a non-empty handle.
  PropertyKind kind() const { return accessors_->kind; }
  const std::string& key() const { return key_; }

 private:
  friend class ClassRegistry;
  const Accessors* accessors_ = nullptr;
  std::string key_;
};

template <typename C>
ClassRegistry::Builder<C> ClassRegistry::define(const std::string& className) {
  static_assert(std::is_base_of_v<KVCObject, C>, "registered classes derive from KVCObject");
  Factory factory;
  if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
    factory = []() -> std::shared_ptr<KVCObject> { return std::make_shared<C>(); };
  }
  beginClass(className, typeid(C), std::move(factory));
  return Builder<C>(className);
}

}  // namespace kelvo
