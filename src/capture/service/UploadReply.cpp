#include "capture/service/UploadReply.h"

#include "foundation/data/DictionaryExtension.h"
#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo::UploadReply {

std::shared_ptr<ServiceResultObject> resultOf(const std::shared_ptr<HttpRequestObservable>& observable) {
  auto json = std::dynamic_pointer_cast<HttpJsonObservable>(observable);
  if (json && json->result) return json->result;
  return ServiceResultObject::resultObjectWithCode(ServiceResultObject::kMalformedReply,
                                                   ServiceResultObject::kMalformedReplyDetail);
}

std::optional<std::string> addressOf(const std::shared_ptr<HttpRequestObservable>& observable,
                                     const std::string& path) {
  auto json = std::dynamic_pointer_cast<HttpJsonObservable>(observable);
  if (!json) return std::nullopt;
  const Value* found = DictionaryExtension::valueForPath(json->json, path);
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
