// One request of the older request path in flight: its URL, the key that
// names the notification bringing its reply, the caller's context and the
// delegate of a delegate form. It is also the request's caller object, so
// NetworkManager's queue keeps it alive until the reply is delivered or the
// request is stopped. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class NetworkManagerDelegate;

// The key of an older request, such as "us$log" (domain prefix, "$",
// operation): the name of the notification that brings the reply. Requests
// are stopped by the key object, not by its text, so an implementation
// starts and stops its requests through the same key object it keeps.
using NotificationKey = std::shared_ptr<const std::string>;

// The caller's context handed back with the reply. Stopping by context
// matches this object, not its contents.
using NetworkUserInfo = std::shared_ptr<Value>;

class NetworkOperationItem {
 public:
  // The request URL, also the URL it is stopped by.
  std::string url;
  NotificationKey key;
  // Null when the caller gave none (and used a notification form).
  NetworkUserInfo userInfo;
  // Set by the delegate forms: the reply goes to it instead of a
  // notification. Held until the reply is delivered, then let go.
  std::shared_ptr<NetworkManagerDelegate> delegate;
};

}  // namespace kelvo
