// The stand-alone request for the image enhancement switch
// ("mobile/i/config/magicStickConfig.json"). Nothing in the client calls it:
// the preview reads the switch from the unified settings. Process-wide
// singleton (getInstance); main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class GetMagicStickConfigService : public KXHttpRequestService {
 public:
  // Called once per request on the main thread (not when the caller is gone
  // or stopped), always with the outcome. For code 0 the server's version
  // code and switch; otherwise 0 and YES.
  using MagicStickBlock =
      std::function<void(std::int64_t versionCode, bool isMagicStickOn, const std::shared_ptr<ServiceResultObject>& result)>;

  static constexpr const char* kPath = "mobile/i/config/magicStickConfig.json";

  static std::shared_ptr<GetMagicStickConfigService> getInstance();
  ~GetMagicStickConfigService() override;

  void startGetMagicStickConfig(const std::shared_ptr<void>& object, MagicStickBlock block);
  void stopGetMagicStickConfig(const void* object);

 private:
  GetMagicStickConfigService();
};

}  // namespace kelvo
