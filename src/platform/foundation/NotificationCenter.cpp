/*
 * Keeps registrations in a mutex-guarded list inside a shared Impl. post copies the matching
 * blocks out under the lock, then calls them unlocked in registration order. Removal moves the
 * dropped registrations out under the lock, so their blocks are destroyed after it is released.
 * Before each call, post checks the token again, so a removal during a post takes effect at once,
 * while registrations added during it are not in the copied list.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"

namespace kelvo {

const Value& Notification::userInfo() const {
  // Allocated once and never freed, so the returned reference stays valid during static
  // destruction.
  static const Value* const kNull = new Value();
  return userInfoPtr ? *userInfoPtr : *kNull;
}

struct NotificationCenter::Impl {
  struct Registration {
    ObserverToken token;
    const void* observer;  // null for block observers
    std::string name;      // empty: every name
    const void* sender;    // null: every sender
    std::shared_ptr<NotificationBlock> block;
  };

  mutable std::mutex mutex;
  std::vector<Registration> registrations;  // in registration order
  // Starts at 1 and grows with each add, so a token is never 0 until the 64-bit counter wraps.
  ObserverToken nextToken = 1;

  ObserverToken add(const void* observer, const std::string& name, const void* sender, NotificationBlock block) {
    std::lock_guard g(mutex);
    ObserverToken token = nextToken++;
    registrations.push_back(
        {token, observer, name, sender, std::make_shared<NotificationBlock>(std::move(block))});
    return token;
  }

  template <typename Pred>
  void removeIf(Pred pred) {
    std::vector<Registration> removed;  // blocks die outside the lock
    {
      std::lock_guard g(mutex);
      // stable_partition keeps the remaining registrations at the front in their original order,
      // so delivery order is unchanged.
      auto it = std::stable_partition(registrations.begin(), registrations.end(),
                                      [&](const Registration& r) { return !pred(r); });
      std::move(it, registrations.end(), std::back_inserter(removed));
      registrations.erase(it, registrations.end());
    }
  }

  bool stillRegistered(ObserverToken token) const {
    std::lock_guard g(mutex);
    return std::any_of(registrations.begin(), registrations.end(),
                       [&](const Registration& r) { return r.token == token; });
  }
};

NotificationCenter::NotificationCenter() : impl_(std::make_shared<Impl>()) {}

std::shared_ptr<NotificationCenter> NotificationCenter::defaultCenter() {
  // Never destroyed, so the default center can still be used during static destruction.
  static std::shared_ptr<NotificationCenter>* center = new std::shared_ptr<NotificationCenter>(
      std::make_shared<NotificationCenter>());
  return *center;
}

ObserverToken NotificationCenter::addObserver(const std::string& name, const void* sender, NotificationBlock block) {
  return impl_->add(nullptr, name, sender, std::move(block));
}

ObserverToken NotificationCenter::addObserver(const void* observer, const std::string& name, const void* sender,
                                              NotificationBlock block) {
  return impl_->add(observer, name, sender, std::move(block));
}

void NotificationCenter::removeObserver(ObserverToken token) {
  impl_->removeIf([&](const Impl::Registration& r) { return r.token == token; });
}

void NotificationCenter::removeObserver(const void* observer) {
  // Block registrations store a null observer, so a null argument would match all of them; it
  // removes nothing instead.
  if (!observer) return;
  impl_->removeIf([&](const Impl::Registration& r) { return r.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name, const void* sender) {
  if (!observer) return;
  impl_->removeIf([&](const Impl::Registration& r) {
    return r.observer == observer && (name.empty() || r.name == name) && (!sender || r.sender == sender);
  });
}

void NotificationCenter::post(const Notification& notification) {
  std::vector<std::pair<ObserverToken, std::shared_ptr<NotificationBlock>>> targets;
  {
    std::lock_guard g(impl_->mutex);
    for (const auto& r : impl_->registrations) {
      // An empty name or a null sender in a registration matches anything; otherwise the
      // notification's field must be equal.
      if (!r.name.empty() && r.name != notification.name) continue;
      if (r.sender && r.sender != notification.sender) continue;
      targets.emplace_back(r.token, r.block);
    }
  }
  // Holding the Impl keeps the mutex and the list alive if a block destroys this center during
  // delivery.
  auto keepAlive = impl_;
  for (const auto& [token, block] : targets) {
    // An observer removed by an earlier observer of this post is skipped.
    if (!keepAlive->stillRegistered(token)) continue;
    (*block)(notification);
  }
}

void NotificationCenter::post(const std::string& name, const void* sender) {
  Notification n;
  n.name = name;
  n.sender = sender;
  post(n);
}

void NotificationCenter::post(const std::string& name, const void* sender, const Value& userInfo) {
  // Copies the user info, then hands it to the moving overload.
  post(name, sender, Value(userInfo));
}

void NotificationCenter::post(const std::string& name, const void* sender, Value&& userInfo) {
  Notification n;
  n.name = name;
  n.sender = sender;
  // Shared and const, so every copy of the notification refers to the same user info.
  n.userInfoPtr = std::make_shared<const Value>(std::move(userInfo));
  post(n);
}

std::size_t NotificationCenter::observerCountForTesting() const {
  std::lock_guard g(impl_->mutex);
  return impl_->registrations.size();
}

}  // namespace kelvo
