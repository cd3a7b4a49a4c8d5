// What the network side of the app service hands its facade for each reply:
// the parsed outcome and the data each operation reads. Held weakly by
// AppServiceNetImpl; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class ServiceResultObject;

class AppServiceNetImplDelegate {
 public:
  virtual ~AppServiceNetImplDelegate() = default;
  virtual void resultOfFeedback(const std::shared_ptr<ServiceResultObject>& result, const std::string& message) = 0;
  virtual void resultOfCheckAppVersion(const std::shared_ptr<ServiceResultObject>& result, const Value& reply) = 0;
  virtual void resultOfGetVerifyVersion(const std::shared_ptr<ServiceResultObject>& result, std::int64_t verifyCode) = 0;
  // `callBackUrlMap`: a dictionary, or null when the reply had none.
  virtual void resultOfGetAppSpreadCallback(const std::shared_ptr<ServiceResultObject>& result,
                                            const Value& callBackUrlMap) = 0;
  virtual void resultOfOpenClient(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

}  // namespace kelvo
