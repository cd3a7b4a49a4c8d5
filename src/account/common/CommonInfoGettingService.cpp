#include "account/common/CommonInfoGettingService.h"

#include <utility>

#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<CommonInfoGettingService> CommonInfoGettingService::getInstance() {
  static const std::shared_ptr<CommonInfoGettingService> instance(new CommonInfoGettingService);
  return instance;
}

CommonInfoGettingService::CommonInfoGettingService() = default;
CommonInfoGettingService::~CommonInfoGettingService() = default;

void CommonInfoGettingService::startGettingTelecomPhoneSupportedIdentifier(const std::shared_ptr<void>& object,
                                                                           SupportBlock block) {
  std::weak_ptr<void> caller = object;
  startHttpRequest(getRequestUrl(kBindPhoneConfigPath), Value::object(), object,
                   [caller, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     if (!caller.lock() || !block) return;
                     const auto* json = dynamic_cast<const HttpJsonObservable*>(observable.get());
                     std::shared_ptr<ServiceResultObject> result =
                         json && json->result
                             ? json->result
                             : ServiceResultObject::resultObjectWithCode(ServiceResultObject::kMalformedReply,
                                                                         ServiceResultObject::kMalformedReplyDetail);
                     const bool supported =
                         result->code == 0 && json && boolean(json->json, "result.value.isSupportTelecom");
                     block(result, supported);
                   });
}

void CommonInfoGettingService::stopGettingTelecomPhoneSupportedIdentifier(const void* object) {
  stopHttpRequest(getRequestUrl(kBindPhoneConfigPath), object);
}

}  // namespace kelvo
