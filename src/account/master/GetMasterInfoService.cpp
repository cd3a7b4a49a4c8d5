#include "account/master/GetMasterInfoService.h"

#include <utility>

#include "account/ServiceReply.h"
#include "account/config/MasterInfoConfig.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpResponseCache.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<GetMasterInfoService> GetMasterInfoService::getInstance() {
  static const std::shared_ptr<GetMasterInfoService> instance(new GetMasterInfoService);
  return instance;
}

GetMasterInfoService::GetMasterInfoService() { MasterInfoConfig::registerClass(); }
GetMasterInfoService::~GetMasterInfoService() = default;

void GetMasterInfoService::startGetMasterRequirement(const std::shared_ptr<void>& object, MasterInfoBlock block) {
  std::weak_ptr<void> caller = object;
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kCacheFirst, HttpResponseCache::kSecondsOfADay), getRequestUrl(kPath),
                   Value(), object,
                   [caller, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     if (!caller.lock() || !block) return;
                     auto result = ServiceReply::resultOf(observable);
                     std::shared_ptr<MasterInfoConfig> config;
                     if (result->success()) {
                       const Value* json = ServiceReply::jsonOf(observable);
                       if (json && (json->is_object() || json->is_array())) {
                         config = JsonDeserializer::shareDeserializer()
                                      ->deserialize(*json, kMappingName)
                                      .objectAs<MasterInfoConfig>();
                       }
                     }
                     block(config, result);
                   });
}

void GetMasterInfoService::stopGetMasterRequirement(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
