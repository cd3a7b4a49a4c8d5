#include "account/common/CommonInfoGettingService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<CommonInfoGettingService> CommonInfoGettingService::getInstance() {
  return sharedInstance<CommonInfoGettingService>([] { return new CommonInfoGettingService; });
}

CommonInfoGettingService::CommonInfoGettingService() = default;
CommonInfoGettingService::~CommonInfoGettingService() = default;

void CommonInfoGettingService::startGettingTelecomPhoneSupportedIdentifier(const std::shared_ptr<void>& object,
                                                                           SupportBlock block) {
  startHttpRequest(getRequestUrl(kBindPhoneConfigPath), Value::object(), object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     const bool supported = reply.result->code == 0 && reply.json &&
                                            boolean(*reply.json, "result.value.isSupportTelecom");
                     block(reply.result, supported);
                   }));
}

void CommonInfoGettingService::stopGettingTelecomPhoneSupportedIdentifier(const void* object) {
  stopHttpRequest(getRequestUrl(kBindPhoneConfigPath), object);
}

}  // namespace kelvo
