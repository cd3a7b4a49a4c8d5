#include "foundation/http/AFHttpRequestClient.h"

#include <any>
#include <utility>
#include <vector>

#include "foundation/ExceptionGuard.h"
#include "foundation/http/HttpPostData.h"
#include "foundation/http/HttpRequestDelegate.h"
#include "foundation/http/HttpRequestPackage.h"
#include "foundation/http/HttpRequestPair.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/net/KXDataMeter.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/ResponseCheck.h"
#include "platform/net/ServerConfig.h"

namespace kelvo {
namespace {

std::shared_ptr<HttpRequestPair> pairOf(const std::shared_ptr<HttpTransfer>& transfer) {
  auto& info = transfer->userInfo();
  auto found = info.find(AFHttpRequestClient::kHttpRequestPairKey);
  if (found == info.end()) return nullptr;
  auto* pair = std::any_cast<std::shared_ptr<HttpRequestPair>>(&found->second);
  return pair ? *pair : nullptr;
}

// The share of `done` in `expected`; 1 when the expected length is unknown.
// Exactly 1 becomes 0.99: only the end of a transfer reports 1.
float progressOf(std::int64_t done, std::int64_t expected) {
  float progress = expected > 0 ? static_cast<float>(done) / static_cast<float>(expected) : 1.0f;
  if (progress == 1.0f) progress -= 0.01f;
  return progress;
}

constexpr const char* kSentBytesKey = "AFHttpRequestClientSentBytes";

// Tells the traffic meter what a transfer that ended moved: the request body
// as it went out and the reply body as it arrived. Success and failure are
// posted apart; a cancelled transfer never ends here and is not counted.
void reportTraffic(HttpTransfer& transfer, const HttpRequestSource& source, bool succeeded) {
  std::int64_t sent = 0;
  auto& info = transfer.userInfo();
  if (auto found = info.find(kSentBytesKey); found != info.end()) {
    if (auto* bytes = std::any_cast<std::int64_t>(&found->second)) sent = *bytes;
  }
  NotificationCenter::defaultCenter()->post(
      succeeded ? kKXDataMeterLogSuccessfulRequestNotification : kKXDataMeterLogFailedRequestNotification, nullptr,
      Value{{kKXDataMeterURLUserInfoKey, source.url},
            {kKXDataMeterPostBytesUserInfoKey, sent},
            {kKXDataMeterReceiveBytesUserInfoKey, static_cast<std::int64_t>(source.receiveData.size())}});
}

// A transfer's response arrives once, before its first report and its end;
// the source takes its copy the first time it is there rather than at every
// report.
void takeResponse(HttpRequestSource& source, const HttpTransfer& transfer) {
  if (source.httpResponse.statusCode == 0) source.httpResponse = transfer.response();
}

}  // namespace

std::shared_ptr<AFHttpRequestClient> AFHttpRequestClient::defaultClient() {
  static const std::shared_ptr<AFHttpRequestClient> client = std::make_shared<AFHttpRequestClient>();
  return client;
}

void AFHttpRequestClient::resetForTesting() { defaultClient()->setTimeoutInterval(kDefaultTimeoutInterval); }

AFHttpRequestClient::AFHttpRequestClient() : manager_(HttpRequestManager::create()) {
  ResponseCheck image = ResponseCheck::image();
  image.maxStatus = 399;
  ResponseCheck plain;
  plain.contentTypes = {"text/html", "text/plain", "audio/mpeg"};
  manager_->setResponseChecks({image, ResponseCheck::json(), plain});
}

AFHttpRequestClient::~AFHttpRequestClient() { manager_->cancelAll(); }

void AFHttpRequestClient::stopRequest(const std::shared_ptr<HttpRequestSource>& source) {
  for (const auto& transfer : manager_->operations()) {
    auto pair = pairOf(transfer);
    if (!pair || pair->source != source) continue;
    pair->delegate.reset();
    manager_->cancel(transfer);
    return;
  }
}

std::shared_ptr<HttpRequestSource> AFHttpRequestClient::startRequest(const HttpRequestPackage& package,
                                                                     std::weak_ptr<HttpRequestDelegate> delegate) {
  auto transfer = startHttpRequestWithPackage(package);

  auto source = std::make_shared<HttpRequestSource>();
  source->url = package.url;
  source->postData = sharedPostBytes(package.data);
  source->value = package.value;
  source->requestState = HttpRequestSource::kRunning;

  transfer->userInfo()[kHttpRequestPairKey] =
      std::make_shared<HttpRequestPair>(HttpRequestPair{std::move(delegate), source});

  std::weak_ptr<AFHttpRequestClient> weak = weak_from_this();
  std::weak_ptr<HttpTransfer> weakTransfer = transfer;
  transfer->setCompletion([weak](const std::shared_ptr<HttpTransfer>& finished) {
    if (auto self = weak.lock()) self->requestFinished(finished);
  });
  transfer->setFailure([weak](const std::shared_ptr<HttpTransfer>& failed, const Error& error) {
    if (auto self = weak.lock()) self->requestFailed(failed, error);
  });
  transfer->setUploadProgress([weakTransfer](std::int64_t, std::int64_t total, std::int64_t) {
    if (auto running = weakTransfer.lock()) running->userInfo()[kSentBytesKey] = total;
  });
  transfer->setDownloadProgress([weak, weakTransfer](std::int64_t, std::int64_t total, std::int64_t expected) {
    auto self = weak.lock();
    auto running = weakTransfer.lock();
    if (self && running) self->requestDidReceiveBytes(running, total, expected);
  });
  return source;
}

std::shared_ptr<HttpTransfer> AFHttpRequestClient::startHttpRequestWithPackage(const HttpRequestPackage& package) {
  // A package header of the same name replaces the default encoding.
  HttpRequestManager::Headers headers;
  headers.reserve(package.headers.size() + 1);
  headers.emplace_back("Accept-Encoding", "gzip, deflate");
  for (const auto& header : package.headers) headers.push_back(header);

  // Read per transfer, so a changed configuration applies to the next one.
  manager_->setMaximumResponseBytes(ServerConfig::shared()->maxReplyBytes());
  switch (package.type) {
    case 0:
      return manager_->GET(package.url, headers, timeoutInterval_);
    case 1:
      if (package.data) {
        // The part's bytes go out from the part itself: no copy of a photo
        // is made for the transfer.
        FilePart part{sharedPostBytes(package.data), package.data->key, package.data->filename,
                      package.data->contentType};
        return manager_->POSTMultipart(package.url, package.value, part, headers, timeoutInterval_);
      }
      return manager_->POST(package.url, package.value, headers, timeoutInterval_);
    default:
      throw Exception("invalid parameter", "unknown type of http request");
  }
}

void AFHttpRequestClient::requestFinished(const std::shared_ptr<HttpTransfer>& transfer) {
  runGuarded([&] {
    auto pair = pairOf(transfer);
    if (!pair) return;
    auto& source = *pair->source;
    source.requestState = HttpRequestSource::kDone;
    source.receiveData = transfer->takeBody();
    source.receiveBytes = static_cast<std::int64_t>(source.receiveData.size());
    source.receiveProgress = 1.0f;
    source.postBytes = static_cast<std::int64_t>(source.postData ? source.postData->size() : 0);
    source.postProgress = 1.0f;
    takeResponse(source, *transfer);
    reportTraffic(*transfer, source, true);
    if (auto delegate = pair->delegate.lock()) delegate->requestSuccess(pair->source);
  });
}

void AFHttpRequestClient::requestFailed(const std::shared_ptr<HttpTransfer>& transfer, const Error& error) {
  runGuarded([&] {
    auto pair = pairOf(transfer);
    if (!pair) return;
    auto& source = *pair->source;
    source.error = error;
    source.receiveData = transfer->takeBody();
    source.requestState = HttpRequestSource::kFailed;
    takeResponse(source, *transfer);
    reportTraffic(*transfer, source, false);
    if (auto delegate = pair->delegate.lock()) delegate->requestFail(pair->source);
  });
}

void AFHttpRequestClient::requestDidReceiveBytes(const std::shared_ptr<HttpTransfer>& transfer,
                                                 std::int64_t receivedBytes, std::int64_t expectedReceiveBytes) {
  runGuarded([&] {
    auto pair = pairOf(transfer);
    if (!pair) return;
    auto& source = *pair->source;
    // The body itself comes with the end: copying it on every report made
    // a large reply cost time quadratic in its length.
    source.receiveBytes = receivedBytes;
    source.totalReceiveBytes = expectedReceiveBytes;
    source.receiveProgress = progressOf(receivedBytes, expectedReceiveBytes);
    takeResponse(source, *transfer);
    if (auto delegate = pair->delegate.lock()) delegate->requestDuration(pair->source);
  });
}

void AFHttpRequestClient::requestDidSendBytes(const std::shared_ptr<HttpTransfer>& transfer, std::int64_t sentBytes,
                                              std::int64_t expectedSendBytes) {
  runGuarded([&] {
    auto pair = pairOf(transfer);
    if (!pair) return;
    auto& source = *pair->source;
    source.totalpostBytes = expectedSendBytes;
    source.postBytes = sentBytes;
    source.postProgress = progressOf(sentBytes, expectedSendBytes);
    takeResponse(source, *transfer);
    if (auto delegate = pair->delegate.lock()) delegate->requestDuration(pair->source);
  });
}

}  // namespace kelvo
