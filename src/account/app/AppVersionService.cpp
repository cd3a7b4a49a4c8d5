#include "account/app/AppVersionService.h"

#include <utility>

#include "account/app/AppVersion.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<AppVersionService> AppVersionService::getInstance() {
  static const std::shared_ptr<AppVersionService> instance(new AppVersionService);
  return instance;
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
  std::weak_ptr<void> caller = object;
  startHttpRequest(getRequestUrl(kPath), values, object,
                   [caller, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     if (!caller.lock() || !block) return;
                     if (observable->source && observable->source->requestState == HttpRequestSource::kRunning) return;
                     auto json = std::dynamic_pointer_cast<HttpJsonObservable>(observable);
                     auto result = json && json->result ? json->result
                                                        : ServiceResultObject::resultObjectWithCode(
                                                              ServiceResultObject::kMalformedReply,
                                                              ServiceResultObject::kMalformedReplyDetail);
                     std::shared_ptr<AppVersion> version;
                     if (result->success() && json->json.is_object()) {
                       version = JsonDeserializer::shareDeserializer()
                                     ->deserialize(json->json, kMappingName)
                                     .objectAs<AppVersion>();
                     }
                     block(result, version);
                   });
}

void AppVersionService::stopCheckAppVersion(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
