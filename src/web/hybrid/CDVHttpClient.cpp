/*
 * Turns a page's request action into an HttpRequestTask on the plug-in's own request service.
 * pluginInitialize must run first: it makes the service and the encoder, and request does nothing
 * without the service. Each request keeps a caller in callers_ under its callback id. The handler
 * answers only if it can erase that entry, so after dispose, or on a second call, nothing is
 * answered. Failures answer with the preprocessor's detail text. Raw replies come back through the
 * encoder and didEncodeFinish, and other replies come back as text.
 */
#include "web/hybrid/CDVHttpClient.h"

#include <utility>

#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/http/HttpRequestTask.h"
#include "foundation/log/LoggerManager.h"
#include "foundation/service/KXHttpObservablePreprocesser.h"
#include "foundation/service/KXHttpRequestService.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/NumberRange.h"
#include "platform/sdk/hybrid/CDVCommandDelegate.h"
#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"
#include "platform/sdk/hybrid/CDVPluginResult.h"
#include "web/hybrid/Base64Encoder.h"

namespace kelvo {
namespace {

// A page's option as flags; a negative number counts as none. A number no
// integer can hold (NaN, past the range) is refused with a log line and
// counts as none too.
std::uint64_t bits(const Value& options, const char* key) {
  auto it = options.find(key);
  if (it == options.end() || !it->is_number()) return 0;
  // An unsigned number is taken as it is, with no range check.
  if (it->is_number_unsigned()) return it->get<std::uint64_t>();
  const std::optional<std::int64_t> number = NumberRange::integerInRange(*it);
  if (!number) {
    LoggerManager::getInstance()->log("CDVHttpClient: option %s is out of range", key);
    return 0;
  }
  return static_cast<std::uint64_t>(std::max<std::int64_t>(0, *number));
}

}  // namespace

CDVHttpClient::CDVHttpClient() { addAction("request", &CDVHttpClient::request); }

CDVHttpClient::~CDVHttpClient() = default;

void CDVHttpClient::pluginInitialize() {
  httpService_ = std::make_shared<KXHttpRequestService>();
  base64Encoder_ = std::make_shared<Base64Encoder>();
  // The encoder holds this plug-in only weakly as its delegate. shared_from_this needs the plug-in
  // to be owned by a shared_ptr when this runs.
  base64Encoder_->setDelegate(std::static_pointer_cast<CDVHttpClient>(shared_from_this()));
  CDVPlugin::pluginInitialize();
}

void CDVHttpClient::dispose() {
  // With the entries gone, each pending handler fails its erase check and answers nothing.
  callers_.clear();
  httpService_.reset();
  base64Encoder_.reset();  // stops its worker
  CDVPlugin::dispose();
}

void CDVHttpClient::sendError(const std::string& callbackId, const std::string& text) {
  if (auto d = commandDelegate()) {
    d->sendPluginResult(CDVPluginResult::resultWithStatus(CDVCommandStatus::Error, text), callbackId);
  }
}

void CDVHttpClient::request(const CDVInvokedUrlCommand& command) {
  // No arguments, or no service (before pluginInitialize or after dispose), means the page gets no
  // answer at all.
  if (command.count() == 0 || !httpService_) return;
  const std::string callbackId = command.callbackId();
  const Value& target = command.argumentAtIndex(0);
  if (!target.is_string()) {
    sendError(callbackId, kURLNotTextError);
    return;
  }
  const std::string url = target.get<std::string>();
  if (url.empty()) {
    LoggerManager::getInstance()->log("CDVHttpClient: the page's request target URL is empty");
    sendError(callbackId, kEmptyURLError);
    return;
  }
  const Value& options = command.argumentAtIndex(2);
  if (!options.is_null() && !options.is_object()) {
    sendError(callbackId, kOptionsNotDictionaryError);
    return;
  }

  auto option = HttpRequestOption::option();
  if (options.is_object()) {
    std::uint64_t type = bits(options, kHttpRequestType);
    const bool lifetime = options.contains(kHttpExpiredSecond);
    // A cache policy counts only with its lifetime, and the other way round.
    if (options.contains(kHttpCachePolicy) && lifetime) {
      type |= bits(options, kHttpCachePolicy);
      option->expiredSeconds = static_cast<double>(bits(options, kHttpExpiredSecond));
    }
    // The option numbers are ORed into one flag word that setType splits, so bits given under
    // different keys combine rather than replace each other.
    type |= bits(options, kHttpResponseDataType);
    type |= bits(options, kHttpDuplicatePolicy);
    option->setType(type);
  }
  // This is fixed before the request starts. Without options, the default option decides it.
  const bool raw = option->responseDataType == HttpRequestOption::kRawData;

  auto caller = std::make_shared<std::string>(callbackId);
  // A second request with the same callback id replaces the earlier caller in this map.
  callers_[callbackId] = caller;
  auto task = HttpRequestTask::task();
  task->option = option;
  task->target = url;
  const Value& values = command.argumentAtIndex(1);
  task->values = values.is_object() ? values : Value();
  task->setObject(caller);
  task->service = httpService_;
  // The handler holds the plug-in weakly, so a request that outlives the plug-in answers nothing.
  std::weak_ptr<CDVHttpClient> weak = std::static_pointer_cast<CDVHttpClient>(shared_from_this());
  task->handler = [weak, callbackId, raw](const std::shared_ptr<HttpRequestObservable>& observable) {
    auto self = weak.lock();
    if (!self || !self->callers_.erase(callbackId)) return;
    const auto& source = observable ? observable->source : nullptr;
    // A missing observable or source counts as failed, and kCached counts as a success just like
    // kDone.
    const std::uint64_t state = source ? source->requestState : HttpRequestSource::kFailed;
    if (state != HttpRequestSource::kDone && state != HttpRequestSource::kCached) {
      // The page tells the person why in the words every other screen uses
      // for that kind of failure, not the transfer's own.
      self->sendError(callbackId, *KXHttpObservablePreprocesser::failureOfRequest(source.get())->detail);
      return;
    }
    if (raw) {
      // The reply is encoded where it lies: a delivered source never changes
      // again, and the job keeps it alive.
      if (self->base64Encoder_) {
        // The callback id becomes the job key, which didEncodeFinish uses to answer this request.
        self->base64Encoder_->appendJob(std::shared_ptr<const Bytes>(source, &source->receiveData), callbackId);
      }
      return;
    }
    std::string text(source->receiveData.begin(), source->receiveData.end());
    // Bytes that are not valid UTF-8 answer OK with no message rather than with broken text.
    auto result = Text::isValidUtf8(text) ? CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, text)
                                          : CDVPluginResult::resultWithStatus(CDVCommandStatus::OK);
    if (auto d = self->commandDelegate()) d->sendPluginResult(result, callbackId);
  };
  httpService_->startHttpTask(task);
}

void CDVHttpClient::didEncodeFinish(std::string text, const std::string& key) {
  // The key is the callback id given to appendJob, so the Base64 text answers the request that
  // asked for it.
  if (auto d = commandDelegate()) {
    d->sendPluginResult(CDVPluginResult::resultWithStatus(CDVCommandStatus::OK, std::move(text)), key);
  }
}

}  // namespace kelvo
