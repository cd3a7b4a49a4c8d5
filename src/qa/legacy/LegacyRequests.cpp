/*
 * Tracks one service's in-flight requests, keyed by the address of each request's info object.
 * send stores the entry and hands that same shared info to the manager. take matches a reply by
 * the address of the notification's userInfoPtr, so the info object's identity, not its contents,
 * links a reply to its models. cancel, cancelIf and stop remove entries along with the manager's
 * operations.
 */
#include "qa/legacy/LegacyRequests.h"

#include <utility>

#include "foundation/legacy/NetworkManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/ServerConfig.h"

namespace kelvo {

LegacyRequests::LegacyRequests(std::shared_ptr<NetworkManager> manager, std::initializer_list<const char*> keys)
    : manager_(std::move(manager)) {
  // One key object per text, made once, so every send and cancel of a key passes the same object
  // to the manager.
  for (const char* key : keys) keys_[key] = std::make_shared<const std::string>(key);
}

LegacyRequests::~LegacyRequests() = default;

NetworkUserInfo LegacyRequests::send(const char* key, bool post, const std::string& path, const Value& values,
                                     Value info, std::any objects) {
  auto shared = std::make_shared<Value>(std::move(info));
  // The entry is stored before the request goes to the manager, so it already exists whatever the
  // manager does next.
  pending_[shared.get()] = Entry{key, shared, std::move(objects)};
  // The site's own address, as every service of the site uses.
  const std::string url = ServerConfig::shared()->siteURL() + "/" + path;
  if (post) {
    manager_->requestByPost(url, values, keys_.at(key), shared, false);
  } else {
    manager_->requestByGet(url, values, keys_.at(key), shared, false);
  }
  return shared;
}

void LegacyRequests::cancel(const char* key) {
  manager_->stopOperationByKey(keys_.at(key));
  // Entries are matched by key text, so every pending entry of the key goes, whichever caller sent
  // it.
  std::erase_if(pending_, [key](const auto& entry) { return entry.second.key == key; });
}

void LegacyRequests::cancelIf(const char* key, const std::function<bool(const std::any& objects)>& match) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->second.key == key && match(it->second.objects)) {
      manager_->stopOperationByInfo(it->second.info);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
}

void LegacyRequests::stop(const NetworkUserInfo& info) {
  manager_->stopOperationByInfo(info);
  pending_.erase(info.get());
}

std::any LegacyRequests::take(const Notification& notification) {
  // The lookup is by pointer; a notification carrying a copy of the info finds nothing.
  auto found = pending_.find(notification.userInfoPtr.get());
  if (found == pending_.end()) return {};
  std::any taken = std::move(found->second.objects);
  pending_.erase(found);
  return taken;
}

const std::any* LegacyRequests::find(const Value* info) const {
  auto found = pending_.find(info);
  return found == pending_.end() ? nullptr : &found->second.objects;
}

}  // namespace kelvo
