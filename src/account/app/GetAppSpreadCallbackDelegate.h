// What the app service tells the app-spread owner when the callback request
// ends: success (code 0) with the dictionary of callback URLs (null when the
// reply had none), or failure. Held weakly by AppService; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class ServiceResultObject;

class GetAppSpreadCallbackDelegate {
 public:
  virtual ~GetAppSpreadCallbackDelegate() = default;
  virtual void didGetAppSpreadCallbackSuccess(const Value& callBackUrlMap) = 0;
  virtual void didGetAppSpreadCallbackFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

}  // namespace kelvo
