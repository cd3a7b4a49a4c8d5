#include "account/config/GetMagicStickConfigService.h"

#include <utility>

#include "account/ServiceReply.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<GetMagicStickConfigService> GetMagicStickConfigService::getInstance() {
  static const std::shared_ptr<GetMagicStickConfigService> instance(new GetMagicStickConfigService);
  return instance;
}

GetMagicStickConfigService::GetMagicStickConfigService() = default;
GetMagicStickConfigService::~GetMagicStickConfigService() = default;

void GetMagicStickConfigService::startGetMagicStickConfig(const std::shared_ptr<void>& object, MagicStickBlock block) {
  std::weak_ptr<void> caller = object;
  startHttpRequest(getRequestUrl(kPath), Value(), object,
                   [caller, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     if (!caller.lock() || !block) return;
                     if (!observable->source || observable->source->requestState == HttpRequestSource::kRunning) return;
                     const auto result = ServiceReply::resultOf(observable);
                     const Value* json = ServiceReply::jsonOf(observable);
                     if (result->code == 0 && json && json->is_object()) {
                       block(integer(*json, "result.value.versionCode"), boolean(*json, "result.value.isMagicStickOn"),
                             result);
                     } else {
                       block(0, true, result);
                     }
                   });
}

void GetMagicStickConfigService::stopGetMagicStickConfig(const void* object) {
  stopHttpRequest(getRequestUrl(kPath), object);
}

}  // namespace kelvo
