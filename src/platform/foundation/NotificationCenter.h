// The process-wide notification centre. Delivery is synchronous, on the
// posting thread, in registration order. Observers removed while a post is
// under way are not called by it; observers added during a post are not called
// by it either. Thread-safe.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

struct Notification {
  std::string name;
  // The sender's identity, matched against an observer's sender filter; may
  // be null.
  const void* sender = nullptr;
  // The posted object when it is not plain data (an exception, reply bytes).
  std::any object;
  // Plain user info; null when none was given.
  std::shared_ptr<const Value> userInfoPtr;
  // User-info entries that are objects rather than plain data (a model held
  // as a std::shared_ptr), by key.
  std::map<std::string, std::any> userInfoObjects;

  // The user info, or a null Value.
  const Value& userInfo() const;
  // The object under `key` in userInfoObjects when it is a
  // std::shared_ptr<T>; null otherwise.
  template <typename T>
  std::shared_ptr<T> userInfoObject(const std::string& key) const {
    const auto found = userInfoObjects.find(key);
    if (found == userInfoObjects.end()) return nullptr;
    const auto* object = std::any_cast<std::shared_ptr<T>>(&found->second);
    return object ? *object : nullptr;
  }
};

using NotificationBlock = std::function<void(const Notification&)>;
using ObserverToken = std::uint64_t;

class NotificationCenter {
 public:
  static std::shared_ptr<NotificationCenter> defaultCenter();

  // Block observer for `name` (any name when empty) and, when `sender` is not
  // null, only that sender. Remove with removeObserver(token).
  ObserverToken addObserver(const std::string& name, const void* sender, NotificationBlock block);
  // Observer object: keyed by the observer's address so that
  // removeObserver(observer) removes all of its registrations.
  ObserverToken addObserver(const void* observer, const std::string& name, const void* sender,
                            NotificationBlock block);
  // Observer object held weakly; a destroyed observer is never called.
  template <typename T>
  ObserverToken addObserver(const std::shared_ptr<T>& observer, void (T::*method)(const Notification&),
                            const std::string& name, const void* sender = nullptr) {
    std::weak_ptr<T> weak = observer;
    return addObserver(static_cast<const void*>(observer.get()), name, sender,
                       [weak, method](const Notification& n) {
                         if (auto o = weak.lock()) ((*o).*method)(n);
                       });
  }

  void removeObserver(ObserverToken token);
  // Every registration of `observer`.
  void removeObserver(const void* observer);
  // The registrations of `observer` for `name` (and `sender` when not null).
  void removeObserver(const void* observer, const std::string& name, const void* sender = nullptr);

  void post(const Notification& notification);
  void post(const std::string& name, const void* sender = nullptr);
  void post(const std::string& name, const void* sender, const Value& userInfo);
  // The user info moves into the notification rather than being copied.
  void post(const std::string& name, const void* sender, Value&& userInfo);

  // Number of registrations; for tests.
  std::size_t observerCountForTesting() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;

 public:
  NotificationCenter();
};

}  // namespace kelvo
