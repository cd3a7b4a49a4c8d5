#include "account/app/AppVersionService.h"

#include <utility>

#include "account/app/AppVersion.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<AppVersionService> AppVersionService::getInstance() {
  return sharedInstance<AppVersionService>([] { return new AppVersionService; });
}

AppVersionService::AppVersionService() = default;
AppVersionService::~AppVersionService() = default;

void AppVersionService::startCheckAppVersion(std::int64_t versionCode, const std::shared_ptr<void>& object,
                                             CheckBlock block) {
  Value values = Value::object();
  values["v"] = versionCode;
  values["platId"] = "iOS";
  values["channel"] = "AppStore";
  values["aid"] = "kelvo";
  values["subcode"] = 1;
  values["isManual"] = 0;
  startHttpRequest(getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     const auto& result = reply.result;
                     std::shared_ptr<AppVersion> version;
                     if (result->success() && reply.json && reply.json->is_object()) {
                       version = JsonDeserializer::shareDeserializer()
                                     ->deserialize(*reply.json, kMappingName)
                                     .objectAs<AppVersion>();
                     }
                     block(result, version);
                   }));
}

void AppVersionService::stopCheckAppVersion(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
