#include "account/common/ClientPropsService.h"

#include <cstddef>
#include <utility>

#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

// The outcome the base's preprocessor made; a malformed-reply result when a
// reply came through without one.
std::shared_ptr<ServiceResultObject> resultOf(const HttpJsonObservable* observable) {
  if (observable && observable->result) return observable->result;
  return ServiceResultObject::resultObjectWithCode(ServiceResultObject::kMalformedReply,
                                                   ServiceResultObject::kMalformedReplyDetail);
}

}  // namespace

std::shared_ptr<ClientPropsService> ClientPropsService::getInstance() {
  static const std::shared_ptr<ClientPropsService> instance(new ClientPropsService);
  return instance;
}

ClientPropsService::ClientPropsService() = default;
ClientPropsService::~ClientPropsService() = default;

std::string ClientPropsService::joinList(const std::vector<std::string>& list) {
  // Separated, so that several keys stay several keys on the server.
  std::string joined;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) joined += ",";
    joined += list[i];
  }
  return joined;
}

void ClientPropsService::startGetProps(const std::shared_ptr<void>& object, const std::vector<std::string>& keys,
                                       GetPropsBlock block) {
  Value values = Value::object();
  if (!keys.empty()) values["keys"] = joinList(keys);
  std::weak_ptr<void> caller = object;
  startHttpRequest(getRequestUrl(kGetPropsPath), values, object,
                   [caller, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     if (!caller.lock() || !block) return;
                     const auto* json = dynamic_cast<const HttpJsonObservable*>(observable.get());
                     std::shared_ptr<ServiceResultObject> result = resultOf(json);
                     std::optional<Value> map;
                     if (result->code == 0 && json) {
                       const Value* found = CommonHttpRequestService::object(json->json, "result.value.map");
                       if (found) map = *found;
                     }
                     block(map, result);
                   });
}

void ClientPropsService::startPutProps(const std::shared_ptr<void>& object, const std::vector<std::string>& keys,
                                       const std::vector<std::string>& values, ResultBlock block) {
  Value parameters = Value::object();
  if (!keys.empty()) parameters["keys"] = joinList(keys);
  if (!values.empty()) parameters["values"] = joinList(values);
  std::weak_ptr<void> caller = object;
  startHttpRequest(getRequestUrl(kPutPropsPath), parameters, object,
                   [caller, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     if (!caller.lock() || !block) return;
                     block(resultOf(dynamic_cast<const HttpJsonObservable*>(observable.get())));
                   });
}

void ClientPropsService::startDeleteProps(const std::shared_ptr<void>& object, const std::vector<std::string>& keys,
                                          ResultBlock block) {
  Value parameters = Value::object();
  parameters["keys"] = joinList(keys);
  std::weak_ptr<void> caller = object;
  startHttpRequest(getRequestUrl(kDeletePropsPath), parameters, object,
                   [caller, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     if (!caller.lock() || !block) return;
                     block(resultOf(dynamic_cast<const HttpJsonObservable*>(observable.get())));
                   });
}

void ClientPropsService::stopGetProps(const void* object) { stopHttpRequest(getRequestUrl(kGetPropsPath), object); }
void ClientPropsService::stopPutProps(const void* object) { stopHttpRequest(getRequestUrl(kPutPropsPath), object); }
void ClientPropsService::stopDeleteProps(const void* object) {
  stopHttpRequest(getRequestUrl(kDeletePropsPath), object);
}

}  // namespace kelvo
