#include "capture/service/UploadReply.h"

#include "foundation/data/DictionaryExtension.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo::UploadReply {

std::shared_ptr<ServiceResultObject> resultOf(const std::shared_ptr<HttpRequestObservable>& observable) {
  return ServiceReply::of(observable).result;
}

std::optional<std::string> addressOf(const std::shared_ptr<HttpRequestObservable>& observable,
                                     const std::string& path) {
  const Value* json = ServiceReply::of(observable).json;
  if (!json) return std::nullopt;
  const Value* found = DictionaryExtension::valueForPath(*json, path);
  if (found == nullptr || !found->is_string()) return std::nullopt;
  auto text = found->get<std::string>();
  if (text.empty()) return std::nullopt;
  return text;
}

std::shared_ptr<ServiceResultObject> missingAddressResult() {
  return ServiceResultObject::resultObjectWithCode(ServiceResultObject::kMalformedReply,
                                                   ServiceResultObject::kMalformedReplyDetail);
}

std::shared_ptr<ServiceResultObject> unreadableDataResult(const std::string& detail) {
  return ServiceResultObject::resultObjectWithCode(ServiceResultObject::kMalformedReply, detail);
}

}  // namespace kelvo::UploadReply
