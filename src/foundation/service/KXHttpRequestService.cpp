#include "foundation/service/KXHttpRequestService.h"

#include "foundation/app/UserAgentProvider.h"
#include "foundation/http/AFHttpRequestClient.h"
#include "foundation/http/HttpRequestTask.h"
#include "foundation/service/KXHttpObservablePreprocesser.h"
#include "foundation/service/ServiceHooks.h"
#include "platform/net/ServerConfig.h"

namespace kelvo {

KXHttpRequestService::KXHttpRequestService() {
  auto client = AFHttpRequestClient::defaultClient();
  client->setTimeoutInterval(kTimeoutInterval);
  setHttpClient(client);
  setPreprocesser(std::make_shared<KXHttpObservablePreprocesser>());
  const std::string agent = UserAgentProvider::getUserAgent();
  setDefaultHeaders(HttpHeaders{{"User-Agent", agent}, {"KX-UA", agent}});
}

KXHttpRequestService::~KXHttpRequestService() = default;

void KXHttpRequestService::startHttpTask(const std::shared_ptr<HttpRequestTask>& task) {
  if (task) {
    HttpHeaders headers = defaultHeaders().value_or(HttpHeaders{});
    headers["Source"] = ServiceHooks::sourceViewControllerName();
    headers["Current"] = ServiceHooks::currentViewControllerName();
    task->headers = std::move(headers);
  }
  CommonHttpRequestService::startHttpTask(task);
}

std::string KXHttpRequestService::getRequestUrl(const std::string& path) {
  return ServerConfig::shared()->siteURL() + "/" + path;
}

std::string KXHttpRequestService::getUploadRequestUrl(const std::string& path) {
  return ServerConfig::shared()->uploadURL() + "/" + path;
}

}  // namespace kelvo
