// The stand-alone request for the expert level settings
// ("mobile/i/config/starConfig.json"), answered from the response cache for
// a day. Nothing in the client calls it today: the level road reads the
// levels from the unified settings. Process-wide singleton (getInstance);
// main thread.
#pragma once

#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class MasterInfoConfig;
class ServiceResultObject;

class GetMasterInfoService : public KXHttpRequestService {
 public:
  // Called once per request on the main thread (not when the caller is gone
  // or stopped). The settings are null unless the result is a success (code
  // 0 or 1); a success whose reply holds no settings keeps its result and
  // hands back none.
  using MasterInfoBlock = std::function<void(const std::shared_ptr<MasterInfoConfig>& config,
                                             const std::shared_ptr<ServiceResultObject>& result)>;

  static constexpr const char* kPath = "mobile/i/config/starConfig.json";
  static constexpr const char* kMappingName = "getMasterRequirement";

  static std::shared_ptr<GetMasterInfoService> getInstance();
  ~GetMasterInfoService() override;

  void startGetMasterRequirement(const std::shared_ptr<void>& object, MasterInfoBlock block);
  void stopGetMasterRequirement(const void* object);

 private:
  GetMasterInfoService();
};

}  // namespace kelvo
