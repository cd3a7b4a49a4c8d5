// Asks the server for the latest release of the client ("m/v/version.json")
// and maps the reply into an AppVersion. Used by the version manager.
// Process-wide singleton (getInstance). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class AppVersion;
class ServiceResultObject;

class AppVersionService : public KXHttpRequestService {
 public:
  // Called once per check on the main thread, unless the caller is gone or
  // stopped: the outcome, and the mapped release for a successful reply
  // (code 0 or 1; null when the reply maps to nothing), else null.
  using CheckBlock =
      std::function<void(const std::shared_ptr<ServiceResultObject>& result, const std::shared_ptr<AppVersion>& version)>;

  static constexpr const char* kPath = "m/v/version.json";
  static constexpr const char* kMappingName = "checkAppVersion";

  static std::shared_ptr<AppVersionService> getInstance();
  ~AppVersionService() override;

  // GET with the running build's number `versionCode`; the server also gets
  // the platform, the channel, the app id and "isManual" 0 (always).
  void startCheckAppVersion(std::int64_t versionCode, const std::shared_ptr<void>& object, CheckBlock block);
  void stopCheckAppVersion(const void* object);

 private:
  AppVersionService();
};

}  // namespace kelvo
