// Told how registering the daily push switch for a push token went.
#pragma once

#include <memory>

namespace kelvo {

class ServiceResultObject;

class SetDailySwitchStateDelegate {
 public:
  virtual ~SetDailySwitchStateDelegate() = default;
  virtual void didSetDailySwitchStateSuccess(bool state) = 0;
  virtual void didSetDailySwitchStateFail(const std::shared_ptr<ServiceResultObject>& result, bool state) = 0;
};

}  // namespace kelvo
