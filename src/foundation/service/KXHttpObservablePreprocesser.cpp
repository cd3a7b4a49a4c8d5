#include "foundation/service/KXHttpObservablePreprocesser.h"

#include <string>
#include <utility>

#include "foundation/data/CollectionExtension.h"
#include "foundation/data/DictionaryExtension.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/net/ReachablityManager.h"
#include "foundation/service/HttpJsonObservable.h"
#include "foundation/service/HttpStatusRule.h"
#include "foundation/service/ServiceHooks.h"
#include "foundation/service/ServiceResultObject.h"

namespace kelvo {
namespace {

// Duration codes of the toast: 0 short, 1 long.
constexpr std::int64_t kShortToast = 0;
constexpr std::int64_t kLongToast = 1;

bool isJsonOption(const HttpRequestObservable& observable) {
  return observable.option && observable.option->responseDataType == 0;
}

// The text at `path`; nullopt when missing or of another kind.
std::optional<std::string> textAt(const Value& json, std::string_view path) {
  const Value* found = DictionaryExtension::valueForPath(json, path);
  if (found == nullptr || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// The object at `path`; null when missing or of another kind.
const Value* objectAt(const Value& json, std::string_view path) {
  const Value* found = DictionaryExtension::valueForPath(json, path);
  return found != nullptr && found->is_object() ? found : nullptr;
}

// Parses the body as the preprocessor reads it: null for bytes that are no JSON.
Value parsedBody(const Bytes& data) {
  auto parsed = CollectionExtension::dictionaryWithJSONData(data);
  return parsed ? std::move(*parsed) : Value();
}

}  // namespace

std::shared_ptr<HttpRequestObservable> KXHttpObservablePreprocesser::createHttpRequestObservableWithOption(
    const std::shared_ptr<HttpRequestOption>& option) {
  if (option && option->responseDataType != 0) {
    return HttpObservablePreprocesser::createHttpRequestObservableWithOption(option);
  }
  return std::make_shared<HttpJsonObservable>();
}

void KXHttpObservablePreprocesser::handleHttpRequestObservableDone(
    const std::shared_ptr<HttpRequestObservable>& observable) {
  if (observable && isJsonOption(*observable)) {
    if (auto json = std::dynamic_pointer_cast<HttpJsonObservable>(observable)) handleHttpJsonObservable(*json);
  }
  HttpObservablePreprocesser::handleHttpRequestObservableDone(observable);
}

bool KXHttpObservablePreprocesser::isHttpRequestObservableForSuccessCached(
    const std::shared_ptr<HttpRequestObservable>& observable) {
  if (!HttpObservablePreprocesser::isHttpRequestObservableForSuccessCached(observable)) return false;
  if (!isJsonOption(*observable)) return true;
  auto json = std::dynamic_pointer_cast<HttpJsonObservable>(observable);
  return json && json->result && json->result->success();
}

void KXHttpObservablePreprocesser::handleHttpJsonObservable(HttpJsonObservable& observable) {
  auto result = std::make_shared<ServiceResultObject>();
  observable.json =
      readReply(observable.source.get(), *result, std::exchange(observable.parsedAside, std::nullopt));
  observable.result = result;
  updateCookieIfNeed(observable);
  toastIfNecessary(*result);
  showVersionLowIfNeed(*result);
}

Value KXHttpObservablePreprocesser::readReply(const HttpRequestSource* source, ServiceResultObject& result,
                                              std::optional<Value> parsed) {
  static const Bytes kNoBytes;
  Value json = unpackageJsonResponse(source ? source->receiveData : kNoBytes, result, std::move(parsed));
  // A body answered from the response cache was a success when it was
  // stored, even when the transfer before it failed with an error status.
  if (source && source->requestState != HttpRequestSource::kCached &&
      !isHttpStatusSuccess(source->httpResponse.statusCode, result)) {
    return Value();
  }
  return json;
}

std::shared_ptr<ServiceResultObject> KXHttpObservablePreprocesser::failureOfRequest(const HttpRequestSource* source) {
  auto result = std::make_shared<ServiceResultObject>();
  readReply(source, *result, std::nullopt);
  // A body that reads as a success came with a transfer that was refused
  // anyway (its content type): the reply cannot be used, and the words the
  // success carried ("成功", "ok") are no reason for a failure.
  if (result->success()) {
    result->code = ServiceResultObject::kMalformedReply;
    result->detail = ServiceResultObject::kMalformedReplyDetail;
  }
  if (!result->detail || result->detail->empty()) result->detail = ServiceResultObject::kMalformedReplyDetail;
  return result;
}

std::function<void()> KXHttpObservablePreprocesser::workOffMainThread(
    const std::shared_ptr<HttpRequestObservable>& observable) {
  if (!observable || !isJsonOption(*observable) || !observable->source) return nullptr;
  if (observable->source->receiveData.size() < kParsedAsideBytes) return nullptr;
  auto json = std::dynamic_pointer_cast<HttpJsonObservable>(observable);
  if (!json) return nullptr;
  return [json] { json->parsedAside = parsedBody(json->source->receiveData); };
}

Value KXHttpObservablePreprocesser::unpackageJsonResponse(const Bytes& data, ServiceResultObject& result,
                                                          std::optional<Value> parsed) {
  if (!isInternetAccessSuccess(data, result)) return Value();
  Value json = parsed ? std::move(*parsed) : parsedBody(data);
  if (!isJsonObject(json, result)) return Value();
  const Value* resultCode = getJsonResultObject(json);
  const bool trusted = resultCode == nullptr || setServiceResultObject(*resultCode, result);
  // A toast the server sent is shown even when its code cannot be trusted.
  setToastValue(json, result);
  if (!trusted) return Value();
  return json;
}

bool KXHttpObservablePreprocesser::isInternetAccessSuccess(const Bytes& data, ServiceResultObject& result) {
  if (!data.empty()) return true;
  // Without a reachability adapter the manager never reports a connection,
  // so an empty reply reads as "no network" even when the network is up.
  result.code = ReachablityManager::sharedManager()->isInternetEnable() ? ServiceResultObject::kNetworkFailure
                                                                        : ServiceResultObject::kNoNetwork;
  result.detail = ServiceResultObject::kNetworkFailureDetail;
  return false;
}

bool KXHttpObservablePreprocesser::isHttpStatusSuccess(int statusCode, ServiceResultObject& result) {
  if (HttpStatusRule::isJudgedByBody(statusCode)) return true;
  // A failure the body states already (a server code, a malformed reply)
  // keeps its own code and text; only a body that would read as success is
  // overruled. A proxy's or a missing route's error page is no answer of the
  // service, so it takes the network failure path as a transfer that
  // brought nothing would.
  if (!result.success()) return false;
  result.code = ReachablityManager::sharedManager()->isInternetEnable() ? ServiceResultObject::kNetworkFailure
                                                                        : ServiceResultObject::kNoNetwork;
  result.detail = ServiceResultObject::kNetworkFailureDetail;
  return false;
}

bool KXHttpObservablePreprocesser::isJsonObject(const Value& json, ServiceResultObject& result) {
  if (json.is_object()) return true;
  result.code = ServiceResultObject::kMalformedReply;
  result.detail = ServiceResultObject::kMalformedReplyDetail;
  return false;
}

const Value* KXHttpObservablePreprocesser::getJsonResultObject(const Value& json) {
  if (const Value* nested = objectAt(json, "result.resultCode")) return nested;
  return objectAt(json, "resultCode");
}

bool KXHttpObservablePreprocesser::setServiceResultObject(const Value& resultCode, ServiceResultObject& result) {
  result.detail = textAt(resultCode, "detail");
  const auto code = resultCode.find("code");
  if (code == resultCode.end()) {
    result.code = 0;
    return true;
  }
  // A code that is there but not a number (the text "3", null) would read as
  // 0 and turn a failure into a success: such a reply is malformed.
  if (!code->is_number() && !code->is_boolean()) {
    result.code = ServiceResultObject::kMalformedReply;
    result.detail = ServiceResultObject::kMalformedReplyDetail;
    return false;
  }
  result.code = DictionaryExtension::integerForPath(resultCode, "code");
  return true;
}

void KXHttpObservablePreprocesser::setToastValue(const Value& json, ServiceResultObject& result) {
  result.toast = textAt(json, "result.toast");
}

void KXHttpObservablePreprocesser::updateCookieIfNeed(const HttpRequestObservable& observable) const {
  // A reply read straight from the response cache has no HTTP response; one
  // answered from the cache after a failed transfer still carries that
  // transfer's response, whose cookies count like any other's.
  const auto& source = observable.source;
  if (!source || source->httpResponse.statusCode == 0) return;
  ServiceHooks::updateCookieExpiresWithResponse(source->httpResponse);
}

void KXHttpObservablePreprocesser::toastIfNecessary(const ServiceResultObject& result) const {
  if (result.toast && !result.toast->empty()) ServiceHooks::makeToast(*result.toast, kShortToast);
}

void KXHttpObservablePreprocesser::showVersionLowIfNeed(const ServiceResultObject& result) const {
  // A warning without text would be an empty toast held on screen for 3 s.
  if (result.code == ServiceResultObject::kVersionTooLow && result.detail && !result.detail->empty())
    ServiceHooks::makeToast(*result.detail, kLongToast);
}

}  // namespace kelvo
