#include "foundation/service/ServiceReply.h"

#include <any>
#include <string_view>
#include <utility>

#include "foundation/http/HttpRequestSource.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/HttpStatusRule.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"

namespace kelvo {

ServiceReply ServiceReply::of(const std::shared_ptr<HttpRequestObservable>& observable) {
  ServiceReply reply;
  reply.observable = observable;
  auto json = std::dynamic_pointer_cast<HttpJsonObservable>(observable);
  reply.result = json && json->result ? json->result
                                      : ServiceResultObject::resultObjectWithCode(
                                            ServiceResultObject::kMalformedReply,
                                            ServiceResultObject::kMalformedReplyDetail);
  if (json && !json->json.is_null()) reply.json = &json->json;
  return reply;
}

HttpRequestHandler ServiceReply::whenFinished(const std::shared_ptr<void>& caller, Handler handler) {
  return [caller = std::weak_ptr<void>(caller),
          handler = std::move(handler)](const std::shared_ptr<HttpRequestObservable>& observable) {
    if (!handler || !caller.lock()) return;
    if (observable->source && observable->source->requestState == HttpRequestSource::kRunning) return;
    handler(of(observable));
  };
}

namespace {

// The bytes the older reader takes from a reply notification; null when
// there are none, or when text is asked for and they are not UTF-8.
const Bytes* replyBytes(const Notification& notification, ServiceReply::Form form) {
  const auto* data = std::any_cast<Bytes>(&notification.object);
  if (data && form == ServiceReply::Form::kText &&
      !Text::isValidUtf8(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()))) {
    return nullptr;
  }
  return data;
}

// True, with `result` filled, for a reply the service base already judged a
// failure by its HTTP status.
bool failedByStatus(const Notification& notification, ServiceResultObject& result) {
  auto failure = notification.userInfoObject<const ServiceResultObject>(HttpStatusRule::kFailureResultKey);
  if (!failure) return false;
  result = *failure;
  return true;
}

}  // namespace

std::optional<Value> ServiceReply::read(const Notification& notification, const std::optional<std::string>& codeKey,
                                        ServiceResultObject& result, Form form) {
  if (failedByStatus(notification, result)) return std::nullopt;
  auto parsed = notification.userInfoObject<const Value>(kParsedReplyKey);
  if (!parsed) return DataServiceTool::resultForJsonData(replyBytes(notification, form), codeKey, false, result);
  auto json = DataServiceTool::resultForJsonData(replyBytes(notification, form), std::move(parsed), codeKey, result);
  if (!json) return std::nullopt;
  return *json;
}

std::shared_ptr<const Value> ServiceReply::readShared(const Notification& notification,
                                                      const std::optional<std::string>& codeKey,
                                                      ServiceResultObject& result, Form form) {
  if (failedByStatus(notification, result)) return nullptr;
  return DataServiceTool::resultForJsonData(replyBytes(notification, form),
                                            notification.userInfoObject<const Value>(kParsedReplyKey), codeKey, result);
}

}  // namespace kelvo
