// The common base of every class the runtime class registry creates by name
// and reads and writes by key (models, view controllers the page-forward
// registry builds, ...). Held by std::shared_ptr like every object with
// identity; it carries the key-value observers registered on it.
// Main thread (observation is not synchronised).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/foundation/Value.h"

namespace kelvo {

class KVCObject;

// What an observer hears: borrowed for the call only.
struct KeyValueChange {
  KVCObject& object;
  const std::string& key;
  // The property's value after the change, in the form valueForKey gives.
  const Value& newValue;
  // The value before the change; null when the change was not announced
  // with willChangeValueForKey.
  const Value& oldValue;
  // The context the observer registered with.
  const void* context;
};

using KeyValueObserverBlock = std::function<void(const KeyValueChange&)>;

class KVCObject : public std::enable_shared_from_this<KVCObject> {
 public:
  KVCObject();
  // A copy is a new object: it has no observers of its own.
  KVCObject(const KVCObject& other);
  KVCObject& operator=(const KVCObject& other);
  virtual ~KVCObject();

  // The name the class was registered under (see ClassRegistry::define); empty
  // when the object's dynamic type was never registered. Override only to
  // present an unregistered subclass as its registered base.
  virtual std::string className() const;

  // Brackets a change the class makes itself (in its own setters), so that
  // observers of `key` hear of it with the old and the new value. `key` must
  // be a registered property of the class. didChangeValueForKey without a
  // preceding willChangeValueForKey reports a null old value.
  void willChangeValueForKey(const std::string& key);
  void didChangeValueForKey(const std::string& key);

 protected:
  // Sets `field` to `value` inside will/didChangeValueForKey(key): the helper
  // for a setter of an observable property.
  template <typename T, typename U>
  void setValueNotifying(const std::string& key, T& field, U&& value) {
    willChangeValueForKey(key);
    field = std::forward<U>(value);
    didChangeValueForKey(key);
  }

  // shared_from_this() as the derived type. Registered classes derive from
  // KVCObject only (not from a second enable_shared_from_this) and use this.
  // Requires: the object is held by a std::shared_ptr.
  template <typename T>
  std::shared_ptr<T> sharedFromThisAs() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

 private:
  friend class ClassRegistry;
  struct Observation;
  struct Registration;

  void addObserver(const void* observer, const std::string& key, const void* context, KeyValueObserverBlock block);
  // Drops the old value willChangeValueForKey kept, for a change that failed.
  void abandonChangeForKey(const std::string& key);
  // Removes the latest matching registration; false when there is none.
  bool removeObserver(const void* observer, const std::string& key, const void* context, bool matchContext);

  // Created when the first observer is added; null for most objects.
  std::unique_ptr<Observation> observation_;
};

}  // namespace kelvo
