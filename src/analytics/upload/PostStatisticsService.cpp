/*
 * Turns a payload into a POST task for the statistics host and maps the finished request to a
 * result code. useHttpClient must run first; without a client, startPostStatistics reports
 * kNoReply at once. getPostStatisticsTask serializes the payload into the form field, files the
 * task under the caller's object, and wraps block so that it fires only once the request is no
 * longer running. resultObjectForObservable then reads "result.resultCode" from the reply body.
 */
#include "analytics/upload/PostStatisticsService.h"

#include <string>

#include "analytics/upload/UMSResultObject.h"
#include "foundation/app/UserAgentProvider.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/http/HttpRequestTask.h"
#include "foundation/log/KXLog.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/net/ServerConfig.h"

namespace kelvo {

std::shared_ptr<PostStatisticsService> PostStatisticsService::getInstance() {
  static const std::shared_ptr<PostStatisticsService> instance(new PostStatisticsService());
  return instance;
}

PostStatisticsService::PostStatisticsService() = default;

void PostStatisticsService::useHttpClient(const std::shared_ptr<HttpRequestClient>& client) {
  setHttpClient(client);
  // Both headers carry the same identity string, read once here; a later change of the user agent
  // does not reach these defaults.
  const std::string identity = UserAgentProvider::getUserAgent();
  setDefaultHeaders(HttpHeaders{{"User-Agent", identity}, {"KX-UA", identity}});
}

std::shared_ptr<HttpRequestTask> PostStatisticsService::getPostStatisticsTask(const Value& payload,
                                                                              const std::shared_ptr<void>& object,
                                                                              ResultBlock block) {
  // Compact output with no indentation and non-ASCII kept as UTF-8; invalid UTF-8 in a string is
  // replaced instead of throwing, so one bad keyword cannot stop the upload.
  const std::string text = payload.dump(-1, ' ', false, Value::error_handler_t::replace);
  KXLog("dataString %s", text.c_str());
  auto task = HttpRequestTask::task();
  // weak_from_this relies on the shared_ptr made by getInstance; an instance not owned that way
  // would give an empty pointer.
  task->service = weak_from_this();
  task->option = HttpRequestOption::option(HttpRequestOption::kPost);
  task->target = ServerConfig::shared()->statsURL() + "/mobile.json";
  task->values = Value{{"data", text}};
  task->setObject(object);
  task->handler = [block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
    // Calls made while the request is still running are ignored; only calls after it has left the
    // running state reach block.
    if (observable->source && observable->source->requestState == HttpRequestSource::kRunning) return;
    if (block) block(resultObjectForObservable(*observable));
  };
  return task;
}

void PostStatisticsService::startPostStatistics(const Value& payload, const std::shared_ptr<void>& object,
                                                ResultBlock block) {
  if (!httpClient()) {
    // Before the agent's start there is no client: the upload fails at once,
    // as one without a reply does.
    if (block) block(UMSResultObject::resultObjectWithCode(UMSResultObject::kNoReply));
    return;
  }
  startHttpTask(getPostStatisticsTask(payload, object, std::move(block)));
}

std::shared_ptr<UMSResultObject> PostStatisticsService::resultObjectForObservable(
    const HttpRequestObservable& observable) {
  const auto& source = observable.source;
  // No source, an empty body or a request error all count as no reply, even if some bytes arrived.
  if (!source || source->receiveData.empty() || source->error) {
    KXLogText("observable.source.receiveData == nil");
    return UMSResultObject::resultObjectWithCode(UMSResultObject::kNoReply);
  }
  KXLogText("observable.source.receiveData != nil");
  const std::string_view body(reinterpret_cast<const char*>(source->receiveData.data()), source->receiveData.size());
  auto json = JsonText::parse(body);
  // Both a body that does not parse and a path where number finds nothing give kMalformedReply.
  const Value* code = json ? CommonHttpRequestService::number(*json, "result.resultCode") : nullptr;
  if (!code) return UMSResultObject::resultObjectWithCode(UMSResultObject::kMalformedReply);
  // The code is passed on as read; UMSResultObject decides whether it counts as success.
  return UMSResultObject::resultObjectWithCode(CommonHttpRequestService::integer(*json, "result.resultCode"));
}

}  // namespace kelvo
