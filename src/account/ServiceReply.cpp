#include "account/ServiceReply.h"

#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo::ServiceReply {

std::shared_ptr<ServiceResultObject> resultOf(const std::shared_ptr<HttpRequestObservable>& observable) {
  auto json = std::dynamic_pointer_cast<HttpJsonObservable>(observable);
  if (json && json->result) return json->result;
  return ServiceResultObject::resultObjectWithCode(ServiceResultObject::kMalformedReply,
                                                   ServiceResultObject::kMalformedReplyDetail);
}

const Value* jsonOf(const std::shared_ptr<HttpRequestObservable>& observable) {
  auto json = std::dynamic_pointer_cast<HttpJsonObservable>(observable);
  if (!json || json->json.is_null()) return nullptr;
  return &json->json;
}

}  // namespace kelvo::ServiceReply
