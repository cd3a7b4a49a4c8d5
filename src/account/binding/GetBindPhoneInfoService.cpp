#include "account/binding/GetBindPhoneInfoService.h"

#include <utility>

#include "account/binding/BindPhoneInfo.h"
#include "account/ServiceReply.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/service/HttpJsonObservable.h"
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
  } catch (const Exception&) {
    return nullptr;
  }
}

}  // namespace

std::shared_ptr<GetBindPhoneInfoService> GetBindPhoneInfoService::getInstance() {
  static const std::shared_ptr<GetBindPhoneInfoService> instance(new GetBindPhoneInfoService);
  return instance;
}

GetBindPhoneInfoService::GetBindPhoneInfoService() = default;
GetBindPhoneInfoService::~GetBindPhoneInfoService() = default;

void GetBindPhoneInfoService::startGetBindPhoneInfo(const std::shared_ptr<void>& object, BindPhoneInfoBlock block) {
  std::weak_ptr<void> caller = object;
  startHttpRequest(getRequestUrl(kPath), Value(), object,
                   [caller, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     if (!caller.lock() || !block) return;
                     if (!observable->source || observable->source->requestState == HttpRequestSource::kRunning) return;
                     const auto result = ServiceReply::resultOf(observable);
                     const Value* json = ServiceReply::jsonOf(observable);
                     std::shared_ptr<BindPhoneInfo> info;
                     if (result->code == 0 && json) info = decode(*json);
                     block(info, result);
                   });
}

void GetBindPhoneInfoService::stopGetBindPhoneInfo(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
