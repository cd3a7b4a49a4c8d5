#include "platform/foundation/KVCObject.h"

#include <unordered_map>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"

namespace kelvo {

struct KVCObject::Registration {
  const void* observer = nullptr;
  std::string key;
  const void* context = nullptr;
  KeyValueObserverBlock block;
  // Set on removal, so a notification already under way skips it.
  bool removed = false;
};

struct KVCObject::Observation {
  std::vector<std::shared_ptr<Registration>> registrations;
  // Old values captured by willChangeValueForKey, until didChangeValueForKey.
  std::unordered_map<std::string, Value> pendingOldValues;

  bool observes(const std::string& key) const {
    for (const auto& registration : registrations) {
      if (registration->key == key) return true;
    }
    return false;
  }
};

KVCObject::KVCObject() = default;

KVCObject::KVCObject(const KVCObject&) : std::enable_shared_from_this<KVCObject>() {}

KVCObject& KVCObject::operator=(const KVCObject&) { return *this; }

KVCObject::~KVCObject() = default;

std::string KVCObject::className() const { return ClassRegistry::classNameOf(*this); }

void KVCObject::willChangeValueForKey(const std::string& key) {
  if (!observation_ || !observation_->observes(key)) return;
  // Nested announcements of one key keep the outermost old value.
  if (observation_->pendingOldValues.count(key)) return;
  observation_->pendingOldValues.emplace(key, ClassRegistry::valueForKey(*this, key));
}

void KVCObject::didChangeValueForKey(const std::string& keyArgument) {
  if (!observation_) return;
  // The caller's string may belong to something an observer destroys.
  const std::string key = keyArgument;
  Value oldValue;
  if (auto it = observation_->pendingOldValues.find(key); it != observation_->pendingOldValues.end()) {
    oldValue = std::move(it->second);
    observation_->pendingOldValues.erase(it);
  }
  std::vector<std::shared_ptr<Registration>> targets;
  for (const auto& registration : observation_->registrations) {
    if (registration->key == key) targets.push_back(registration);
  }
  if (targets.empty()) return;
  const Value newValue = ClassRegistry::valueForKey(*this, key);
  // An observer may drop the last reference to this object.
  std::shared_ptr<KVCObject> keepAlive = weak_from_this().lock();
  for (const auto& registration : targets) {
    if (registration->removed) continue;
    registration->block(KeyValueChange{*this, key, newValue, oldValue, registration->context});
  }
}

void KVCObject::abandonChangeForKey(const std::string& key) {
  if (observation_) observation_->pendingOldValues.erase(key);
}

void KVCObject::addObserver(const void* observer, const std::string& key, const void* context,
                            KeyValueObserverBlock block) {
  if (!observation_) observation_ = std::make_unique<Observation>();
  auto registration = std::make_shared<Registration>();
  registration->observer = observer;
  registration->key = key;
  registration->context = context;
  registration->block = std::move(block);
  observation_->registrations.push_back(std::move(registration));
}

bool KVCObject::removeObserver(const void* observer, const std::string& key, const void* context, bool matchContext) {
  if (!observation_) return false;
  auto& registrations = observation_->registrations;
  for (auto it = registrations.rbegin(); it != registrations.rend(); ++it) {
    const Registration& registration = **it;
    if (registration.observer == observer && registration.key == key &&
        (!matchContext || registration.context == context)) {
      (*it)->removed = true;
      registrations.erase(std::next(it).base());
      return true;
    }
  }
  return false;
}

}  // namespace kelvo
