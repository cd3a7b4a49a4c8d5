// A stand-in HTTP client for the request service's tests: it records every
// package and stop, and the test ends each transfer by hand (success, failure
// or a progress report), the way the real client would call back on the main
// thread. A stopped transfer reports nothing, as with the real client.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/http/HttpRequestClient.h"
#include "foundation/http/HttpRequestDelegate.h"
#include "foundation/http/HttpRequestPackage.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/http/HttpPostData.h"
#include "platform/foundation/Result.h"

namespace kelvo::testing {

class FakeHttpRequestClient : public HttpRequestClient {
 public:
  struct Transfer {
    HttpRequestPackage package;
    std::shared_ptr<HttpRequestSource> source;
    std::weak_ptr<HttpRequestDelegate> delegate;
    bool stopped = false;
    bool ended = false;
  };

  std::shared_ptr<HttpRequestSource> startRequest(const HttpRequestPackage& package,
                                                  std::weak_ptr<HttpRequestDelegate> delegate) override {
    auto source = std::make_shared<HttpRequestSource>();
    source->url = package.url;
    source->value = package.value;
    source->postData = sharedPostBytes(package.data);
    transfers.push_back({package, source, std::move(delegate)});
    return source;
  }

  void stopRequest(const std::shared_ptr<HttpRequestSource>& source) override {
    ++stopCalls;
    for (auto& transfer : transfers) {
      if (transfer.source == source && !transfer.stopped && !transfer.ended) {
        transfer.stopped = true;
        return;
      }
    }
  }

  void setTimeoutInterval(double seconds) override { timeoutInterval = seconds; }

  // Ends transfer `index` as done with `body`.
  void succeed(std::size_t index, const std::string& body) {
    auto& transfer = transfers.at(index);
    if (transfer.stopped || transfer.ended) return;
    transfer.ended = true;
    auto& source = *transfer.source;
    source.requestState = HttpRequestSource::kDone;
    source.receiveData.assign(body.begin(), body.end());
    source.receiveBytes = static_cast<std::int64_t>(body.size());
    source.receiveProgress = 1.0f;
    if (auto delegate = transfer.delegate.lock()) delegate->requestSuccess(transfer.source);
  }

  // Ends transfer `index` as failed with `error` and the body that arrived.
  void fail(std::size_t index, Error error, const std::string& body = {}) {
    auto& transfer = transfers.at(index);
    if (transfer.stopped || transfer.ended) return;
    transfer.ended = true;
    auto& source = *transfer.source;
    source.requestState = HttpRequestSource::kFailed;
    source.error = std::move(error);
    source.receiveData.assign(body.begin(), body.end());
    if (auto delegate = transfer.delegate.lock()) delegate->requestFail(transfer.source);
  }

  void progress(std::size_t index, std::int64_t received, std::int64_t expected) {
    auto& transfer = transfers.at(index);
    if (transfer.stopped || transfer.ended) return;
    transfer.source->receiveBytes = received;
    transfer.source->totalReceiveBytes = expected;
    transfer.source->receiveProgress = static_cast<float>(received) / static_cast<float>(expected);
    if (auto delegate = transfer.delegate.lock()) delegate->requestDuration(transfer.source);
  }

  std::vector<Transfer> transfers;
  int stopCalls = 0;
  double timeoutInterval = 0;
};

}  // namespace kelvo::testing
