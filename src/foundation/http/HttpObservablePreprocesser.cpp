#include "foundation/http/HttpObservablePreprocesser.h"

#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"

namespace kelvo {

std::shared_ptr<HttpRequestObservable> HttpObservablePreprocesser::createHttpRequestObservableWithOption(
    const std::shared_ptr<HttpRequestOption>& /*option*/) {
  return std::make_shared<HttpRequestObservable>();
}

void HttpObservablePreprocesser::handleHttpRequestObservableDone(
    const std::shared_ptr<HttpRequestObservable>& /*observable*/) {}

std::function<void()> HttpObservablePreprocesser::workOffMainThread(
    const std::shared_ptr<HttpRequestObservable>& /*observable*/) {
  return nullptr;
}

bool HttpObservablePreprocesser::isHttpRequestObservableForSuccessCached(
    const std::shared_ptr<HttpRequestObservable>& observable) {
  return observable->option && observable->option->isCached() && observable->source &&
         observable->source->requestState == HttpRequestSource::kDone;
}

}  // namespace kelvo
