#include "platform/net/HttpRequestManager.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/HeaderName.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/URLError.h"

namespace kelvo {
namespace {


// Later headers of a name replace earlier ones, in the earlier one's place.
HttpRequestManager::Headers mergeHeaders(HttpRequestManager::Headers headers) {
  HttpRequestManager::Headers merged;
  merged.reserve(headers.size());
  for (auto& header : headers) {
    auto it = std::find_if(merged.begin(), merged.end(),
                           [&](const auto& m) { return headerNamesEqual(m.first, header.first); });
    if (it == merged.end()) merged.push_back(std::move(header));
    else it->second = std::move(header.second);
  }
  return merged;
}

Bytes toBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

constexpr const char* kFormContentType = "application/x-www-form-urlencoded; charset=utf-8";

}  // namespace

std::shared_ptr<HttpRequestManager> HttpRequestManager::create() {
  return std::shared_ptr<HttpRequestManager>(new HttpRequestManager);
}

HttpRequestManager::HttpRequestManager()
    : checks_(std::make_shared<const std::vector<ResponseCheck>>(std::vector<ResponseCheck>{ResponseCheck{}})) {}

HttpRequestManager::~HttpRequestManager() { cancelAll(); }

std::shared_ptr<HttpTransfer> HttpRequestManager::GET(const std::string& url, const Headers& headers,
                                                      double timeoutSeconds) {
  return start("GET", url, headers, {}, {}, false, timeoutSeconds);
}

std::shared_ptr<HttpTransfer> HttpRequestManager::POST(const std::string& url, const Value& fields,
                                                       const Headers& headers, double timeoutSeconds) {
  return POST(url, HttpBody::formFields(fields), headers, timeoutSeconds);
}

std::shared_ptr<HttpTransfer> HttpRequestManager::POST(const std::string& url, const FormFields& fields,
                                                       const Headers& headers, double timeoutSeconds) {
  return start("POST", url, headers, toBytes(HttpBody::formUrlEncoded(fields)), kFormContentType, false,
               timeoutSeconds);
}

std::shared_ptr<HttpTransfer> HttpRequestManager::POSTMultipart(const std::string& url, const Value& fields,
                                                                const FilePart& file, const Headers& headers,
                                                                double timeoutSeconds) {
  return POSTMultipart(url, HttpBody::formFields(fields), file, headers, timeoutSeconds);
}

std::shared_ptr<HttpTransfer> HttpRequestManager::POSTMultipart(const std::string& url, const FormFields& fields,
                                                                const FilePart& file, const Headers& headers,
                                                                double timeoutSeconds) {
  const std::string boundary = HttpBody::makeBoundary();
  MultipartFrame frame = HttpBody::multipartFrame(fields, file, boundary);
  RequestBody body;
  body.head = std::move(frame.head);
  body.shared = file.bytes;
  body.tail = std::move(frame.tail);
  return start("POST", url, headers, std::move(body), "multipart/form-data; boundary=" + boundary, true,
               timeoutSeconds);
}

std::shared_ptr<HttpTransfer> HttpRequestManager::request(const std::string& method, const std::string& url,
                                                          Bytes body, const Headers& headers, double timeoutSeconds) {
  std::string contentType;
  for (const auto& [name, value] : headers) {
    if (headerNamesEqual(name, "Content-Type")) contentType = value;
  }
  return start(method, url, headers, std::move(body), contentType, false, timeoutSeconds);
}

std::shared_ptr<HttpTransfer> HttpRequestManager::start(const std::string& method, const std::string& url,
                                                        Headers headers, RequestBody body, const std::string& contentType,
                                                        bool contentTypeReplaces, double timeoutSeconds) {
  auto transfer = std::shared_ptr<HttpTransfer>(new HttpTransfer(method, url));
  transfer->checks_ = checks_;
  transfer->handlesCookies_ = handlesCookies_;

  NetworkRequest request;
  request.url = url;
  request.method = method;
  request.body = std::move(body);
  request.timeoutSeconds = timeoutSeconds;
  request.maxBodyBytes = maximumResponseBytes_;

  bool hasCookie = false;
  bool hasContentType = false;
  for (auto& [name, value] : mergeHeaders(std::move(headers))) {
    if (headerNamesEqual(name, "Accept-Encoding")) {
      request.acceptEncoding = value;
      continue;
    }
    if (headerNamesEqual(name, "Content-Type")) {
      if (contentTypeReplaces || contentType.empty()) continue;
      hasContentType = true;
    }
    if (headerNamesEqual(name, "Cookie")) hasCookie = true;
    request.headers.emplace_back(std::move(name), std::move(value));
  }
  if (!contentType.empty() && !hasContentType) request.headers.emplace_back("Content-Type", contentType);
  if (handlesCookies_ && !hasCookie) {
    const std::string cookies = CookieStorage::sharedHTTPCookieStorage()->cookieHeaderForURL(url);
    if (!cookies.empty()) request.headers.emplace_back("Cookie", cookies);
  }

  operations_.push_back(transfer);
  // The sink runs on the network thread; it holds both ends weakly so a
  // transfer or manager that is gone is simply skipped on the main thread.
  std::weak_ptr<HttpRequestManager> weakManager = weak_from_this();
  std::weak_ptr<HttpTransfer> weakTransfer = transfer;
  transfer->networkId_ =
      NetworkThread::shared().start(std::move(request), [weakManager, weakTransfer](std::vector<NetworkEvent> events) {
        dispatchMainAsync([weakManager, weakTransfer, events = std::move(events)]() mutable {
          for (auto& event : events) {
            auto manager = weakManager.lock();
            auto transfer = weakTransfer.lock();
            if (manager && transfer) manager->handle(transfer, event);
          }
        });
      });
  return transfer;
}

void HttpRequestManager::handle(const std::shared_ptr<HttpTransfer>& transfer, NetworkEvent& event) {
  // A cancelled transfer's reports may already have been queued; they end here.
  if (!transfer->isRunning()) return;
  switch (event.kind) {
    case NetworkEvent::Kind::Response:
      transfer->response_ = std::move(event.response);
      if (transfer->handlesCookies_) {
        const HttpResponse& response = transfer->response_;
        auto cookies = response.headerValues("Set-Cookie");
        if (!cookies.empty()) {
          CookieStorage::sharedHTTPCookieStorage()->setCookiesFromResponseHeaders(cookies, response.url);
        }
      }
      return;
    case NetworkEvent::Kind::Data: {
      // A copy: the handler may cancel the transfer, which drops the original.
      if (auto handler = transfer->downloadProgress_) handler(event.count, event.total, event.expected);
      return;
    }
    case NetworkEvent::Kind::Upload: {
      if (auto handler = transfer->uploadProgress_) handler(event.count, event.total, event.expected);
      return;
    }
    case NetworkEvent::Kind::Done:
      break;
  }

  removeOperation(transfer.get());
  transfer->body_ = std::move(event.bytes);
  std::optional<Error> error = event.error;
  if (!error) {
    auto verdict = ResponseCheck::validate(*transfer->checks_, transfer->response_, transfer->body_.empty());
    if (!verdict) error = verdict.error();
  }
  auto completion = std::exchange(transfer->completion_, nullptr);
  auto failure = std::exchange(transfer->failure_, nullptr);
  transfer->dropHandlers();
  if (error) {
    transfer->state_ = HttpTransfer::State::Failed;
    transfer->error_ = *error;
    if (failure) failure(transfer, *error);
  } else {
    transfer->state_ = HttpTransfer::State::Finished;
    if (completion) completion(transfer);
  }
}

void HttpRequestManager::cancel(const std::shared_ptr<HttpTransfer>& transfer) {
  if (!transfer || !transfer->isRunning()) return;
  const auto it = std::find(operations_.begin(), operations_.end(), transfer);
  if (it == operations_.end()) return;
  operations_.erase(it);
  transfer->state_ = HttpTransfer::State::Cancelled;
  transfer->error_ = makeError(URLError::kDomain, URLError::kCancelled, "cancelled");
  NetworkThread::shared().cancel(transfer->networkId_);
  transfer->dropHandlers();
}

void HttpRequestManager::cancelAll() {
  // Cancelling drops handlers, whose captures may in turn cancel others:
  // work from a copy.
  const auto running = operations_;
  for (const auto& transfer : running) cancel(transfer);
}

void HttpRequestManager::removeOperation(const HttpTransfer* transfer) {
  std::erase_if(operations_, [transfer](const auto& t) { return t.get() == transfer; });
}

}  // namespace kelvo
