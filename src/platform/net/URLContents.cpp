#include "platform/net/URLContents.h"

#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/ServerConfig.h"
#include "platform/net/URLError.h"

namespace kelvo::URLContents {

namespace {

// One GET through the network thread, waited for on the calling thread.
SynchronousResponse load(const std::string& url, double timeoutSeconds) {
  NetworkRequest request;
  request.url = url;
  request.timeoutSeconds = timeoutSeconds;
  request.maxBodyBytes = ServerConfig::shared()->maxDownloadBytes();
  // As the platform's own read does, the load carries the shared store's
  // cookies and keeps the ones the reply sets: a server may pair what it
  // sends here with the session (an image captcha and its answer).
  auto cookies = CookieStorage::sharedHTTPCookieStorage();
  if (std::string header = cookies->cookieHeaderForURL(url); !header.empty()) {
    request.headers.emplace_back("Cookie", std::move(header));
  }
  // The sink runs on the network thread; the state it fills is shared so that
  // it never points into this call's frame.
  struct Collected {
    SynchronousResponse response;
    std::promise<void> done;
  };
  auto collected = std::make_shared<Collected>();
  std::future<void> finished = collected->done.get_future();
  NetworkThread::shared().start(std::move(request), [collected](std::vector<NetworkEvent> events) {
    for (NetworkEvent& event : events) {
      if (event.kind == NetworkEvent::Kind::Response) {
        collected->response.statusCode = event.response.statusCode;
        auto setCookies = event.response.headerValues("Set-Cookie");
        if (!setCookies.empty()) {
          CookieStorage::sharedHTTPCookieStorage()->setCookiesFromResponseHeaders(setCookies, event.response.url);
        }
      }
      if (event.kind == NetworkEvent::Kind::Done) {
        collected->response.data = std::move(event.bytes);
        collected->response.error = std::move(event.error);
        collected->done.set_value();
      }
    }
  });
  finished.get();
  return std::move(collected->response);
}

std::optional<Error> checkHttpURL(const std::optional<Url>& parsed, const std::string& url) {
  if (!parsed) return makeError(URLError::kDomain, URLError::kBadURL, "bad URL: " + url);
  if (parsed->scheme != "http" && parsed->scheme != "https") {
    return makeError(URLError::kDomain, URLError::kUnsupportedURL, "unsupported URL: " + url);
  }
  return std::nullopt;
}

}  // namespace

Result<Bytes> dataWithContentsOfURL(const std::string& url, double timeoutSeconds) {
  const std::optional<Url> parsed = Url::parse(url);
  if (parsed && parsed->scheme == "file") {
    auto path = Text::percentDecode(parsed->path);
    if (!path.ok()) return makeError(URLError::kDomain, URLError::kBadURL, "bad file URL: " + url);
    return Files::read(*path);
  }
  if (auto error = checkHttpURL(parsed, url)) return std::move(*error);
  SynchronousResponse response = load(url, timeoutSeconds);
  if (response.error) return std::move(*response.error);
  return std::move(response.data);
}

SynchronousResponse sendSynchronousRequest(const std::string& url, double timeoutSeconds) {
  if (auto error = checkHttpURL(Url::parse(url), url)) {
    SynchronousResponse failed;
    failed.error = std::move(error);
    return failed;
  }
  return load(url, timeoutSeconds);
}

}  // namespace kelvo::URLContents
