// Asks the server whether binding a telecom phone number is supported. No
// screen calls it: the switch in use comes from the unified settings.
// Process-wide singleton (getInstance); main thread. The block runs once per
// reply on the main thread, unless the caller is gone or stopped.
#pragma once

#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class CommonInfoGettingService : public KXHttpRequestService {
 public:
  // `supported`: the reply's flag when the code is exactly 0, else false.
  using SupportBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result, bool supported)>;

  static constexpr const char* kBindPhoneConfigPath = "mobile/config/iOS/bindPhoneConfig.json";

  static std::shared_ptr<CommonInfoGettingService> getInstance();
  ~CommonInfoGettingService() override;

  void startGettingTelecomPhoneSupportedIdentifier(const std::shared_ptr<void>& object, SupportBlock block);
  void stopGettingTelecomPhoneSupportedIdentifier(const void* object);

 private:
  CommonInfoGettingService();
};

}  // namespace kelvo
