#include "account/config/GetMagicStickConfigService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<GetMagicStickConfigService> GetMagicStickConfigService::getInstance() {
  return sharedInstance<GetMagicStickConfigService>([] { return new GetMagicStickConfigService; });
}

GetMagicStickConfigService::GetMagicStickConfigService() = default;
GetMagicStickConfigService::~GetMagicStickConfigService() = default;

void GetMagicStickConfigService::startGetMagicStickConfig(const std::shared_ptr<void>& object, MagicStickBlock block) {
  startHttpRequest(getRequestUrl(kPath), Value(), object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     const auto result = reply.result;
                     const Value* json = reply.json;
                     if (result->code == 0 && json && json->is_object()) {
                       block(integer(*json, "result.value.versionCode"), boolean(*json, "result.value.isMagicStickOn"),
                             result);
                     } else {
                       block(0, true, result);
                     }
                   }));
}

void GetMagicStickConfigService::stopGetMagicStickConfig(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
