#include "account/master/GetMasterInfoService.h"

#include <utility>

#include "account/config/MasterInfoConfig.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpResponseCache.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<GetMasterInfoService> GetMasterInfoService::getInstance() {
  return sharedInstance<GetMasterInfoService>([] { return new GetMasterInfoService; });
}

GetMasterInfoService::GetMasterInfoService() { MasterInfoConfig::registerClass(); }
GetMasterInfoService::~GetMasterInfoService() = default;

void GetMasterInfoService::startGetMasterRequirement(const std::shared_ptr<void>& object, MasterInfoBlock block) {
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kCacheFirst, HttpResponseCache::kSecondsOfADay), getRequestUrl(kPath),
                   Value(), object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     auto result = reply.result;
                     std::shared_ptr<MasterInfoConfig> config;
                     if (result->success()) {
                       const Value* json = reply.json;
                       if (json && (json->is_object() || json->is_array())) {
                         config = JsonDeserializer::shareDeserializer()
                                      ->deserialize(*json, kMappingName)
                                      .objectAs<MasterInfoConfig>();
                       }
                     }
                     block(config, result);
                   }));
}

void GetMasterInfoService::stopGetMasterRequirement(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
