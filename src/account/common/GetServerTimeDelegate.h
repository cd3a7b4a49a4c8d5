// The caller of a server time request: hears success (code 0) or failure,
// once per reply. Held weakly by CommonService; main thread.
#pragma once

#include <memory>

namespace kelvo {

class ServerTime;
class ServiceResultObject;

class GetServerTimeDelegate {
 public:
  virtual ~GetServerTimeDelegate() = default;

  virtual void didGetServerTimeSuccess(const std::shared_ptr<ServerTime>& serverTime) = 0;
  virtual void didGetServerTimeFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

}  // namespace kelvo
