#include "account/binding/GetBindPhoneInfoService.h"

#include <utility>

#include "account/binding/BindPhoneInfo.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

// The reply mapped onto a BindPhoneInfo; null when it does not map.
std::shared_ptr<BindPhoneInfo> decode(const Value& json) {
  if (!json.is_object()) return nullptr;
  BindPhoneInfo::registerClass();
  try {
    return JsonDeserializer::shareDeserializer()
        ->deserialize(json, GetBindPhoneInfoService::kMapping)
        .objectAs<BindPhoneInfo>();
  } catch (const Exception& fault) {
    KXLog("phone binding reply not mapped: %s", fault.what());
    return nullptr;
  }
}

}  // namespace

std::shared_ptr<GetBindPhoneInfoService> GetBindPhoneInfoService::getInstance() {
  return sharedInstance<GetBindPhoneInfoService>([] { return new GetBindPhoneInfoService; });
}

GetBindPhoneInfoService::GetBindPhoneInfoService() = default;
GetBindPhoneInfoService::~GetBindPhoneInfoService() = default;

void GetBindPhoneInfoService::startGetBindPhoneInfo(const std::shared_ptr<void>& object, BindPhoneInfoBlock block) {
  startHttpRequest(getRequestUrl(kPath), Value(), object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     const auto result = reply.result;
                     const Value* json = reply.json;
                     std::shared_ptr<BindPhoneInfo> info;
                     if (result->code == 0 && json) info = decode(*json);
                     block(info, result);
                   }));
}

void GetBindPhoneInfoService::stopGetBindPhoneInfo(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
