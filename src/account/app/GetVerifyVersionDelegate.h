// What the app service tells the review flag's owner when the review flag
// request ends: success (code 0) with the server's verify code, or failure.
// Held weakly by AppService; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class ServiceResultObject;

class GetVerifyVersionDelegate {
 public:
  virtual ~GetVerifyVersionDelegate() = default;
  virtual void didGetVerifyVersionCodeSuccess(std::int64_t verifyCode) = 0;
  virtual void didGetVerifyVersionCodeFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

}  // namespace kelvo
