// The requests an older service has in flight on the older request manager:
// each is sent under the key object kept here for its key text, with a new
// info dictionary (plain values) and the model objects it is about, which
// wait here by info until the reply is taken or the request is stopped.
// Held by value by one network implementation; main thread.
#pragma once

#include <any>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "foundation/legacy/NetworkOperationItem.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class NetworkManager;
struct Notification;

class LegacyRequests {
 public:
  // Makes one key object per text of `keys`.
  LegacyRequests(std::shared_ptr<NetworkManager> manager, std::initializer_list<const char*> keys);
  ~LegacyRequests();

  // Sends `path` on the site (POST as a form, else GET in the query) under
  // `key`, which must be one of the keys given; returns the info object.
  NetworkUserInfo send(const char* key, bool post, const std::string& path, const Value& values, Value info,
                       std::any objects);
  // Stops every request of `key` and forgets its objects.
  void cancel(const char* key);
  // Stops each request of `key` whose objects `match` accepts, and forgets
  // their objects; the other requests of the key go on.
  void cancelIf(const char* key, const std::function<bool(const std::any& objects)>& match);
  // Stops the request of `info` and forgets its objects.
  void stop(const NetworkUserInfo& info);
  // The objects of the request the reply answers, forgotten here; empty
  // when none wait for it.
  std::any take(const Notification& notification);
  // The objects waiting for `info`; null when none.
  const std::any* find(const Value* info) const;

 private:
  struct Entry {
    std::string key;
    NetworkUserInfo info;
    std::any objects;
  };

  std::shared_ptr<NetworkManager> manager_;
  std::map<std::string, NotificationKey> keys_;
  std::map<const Value*, Entry> pending_;
};

}  // namespace kelvo
