// What receives the reply of an older request started with a delegate form
// of NetworkManager, in place of the notification named by the key. Exactly
// one of the two is called per request that is not stopped, on the main
// thread; NetworkManager holds the delegate until then.
#pragma once

#include <optional>

#include "foundation/legacy/NetworkOperationItem.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class NetworkManagerDelegate {
 public:
  virtual ~NetworkManagerDelegate() = default;

  // The reply's result code was a success (0 or 1): the reply bytes.
  virtual void didRequestSuccess(const Bytes& /*data*/, const NotificationKey& /*key*/,
                                 const NetworkUserInfo& /*info*/) {}
  // The transfer failed (`error` holds why) or the reply's result code was a
  // failure (`error` is nullopt).
  virtual void didRequestFail(const std::optional<Error>& /*error*/, const NotificationKey& /*key*/,
                              const NetworkUserInfo& /*info*/) {}
};

}  // namespace kelvo
