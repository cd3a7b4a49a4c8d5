#include "account/common/ClientPropsService.h"

#include <cstddef>
#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<ClientPropsService> ClientPropsService::getInstance() {
  return sharedInstance<ClientPropsService>([] { return new ClientPropsService; });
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
  startHttpRequest(getRequestUrl(kGetPropsPath), values, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     const auto& result = reply.result;
                     std::optional<Value> map;
                     if (result->code == 0 && reply.json) {
                       const Value* found = CommonHttpRequestService::object(*reply.json, "result.value.map");
                       if (found) map = *found;
                     }
                     block(map, result);
                   }));
}

void ClientPropsService::startPutProps(const std::shared_ptr<void>& object, const std::vector<std::string>& keys,
                                       const std::vector<std::string>& values, ResultBlock block) {
  Value parameters = Value::object();
  if (!keys.empty()) parameters["keys"] = joinList(keys);
  if (!values.empty()) parameters["values"] = joinList(values);
  startHttpRequest(getRequestUrl(kPutPropsPath), parameters, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     block(reply.result);
                   }));
}

void ClientPropsService::startDeleteProps(const std::shared_ptr<void>& object, const std::vector<std::string>& keys,
                                          ResultBlock block) {
  Value parameters = Value::object();
  parameters["keys"] = joinList(keys);
  startHttpRequest(getRequestUrl(kDeletePropsPath), parameters, object,
                   ServiceReply::whenFinished(object, [block = std::move(block)](const ServiceReply& reply) {
                     if (!block) return;
                     block(reply.result);
                   }));
}

void ClientPropsService::stopGetProps(const void* object) { stopHttpRequest(getRequestUrl(kGetPropsPath), object); }
void ClientPropsService::stopPutProps(const void* object) { stopHttpRequest(getRequestUrl(kPutPropsPath), object); }
void ClientPropsService::stopDeleteProps(const void* object) {
  stopHttpRequest(getRequestUrl(kDeletePropsPath), object);
}

}  // namespace kelvo
