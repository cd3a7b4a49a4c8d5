#include "platform/net/URLContents.h"

#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "platform/foundation/Files.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/ServerConfig.h"
#include "platform/net/URLError.h"

namespace kelvo::URLContents {

Result<Bytes> dataWithContentsOfURL(const std::string& url, double timeoutSeconds) {
  const std::optional<Url> parsed = Url::parse(url);
  if (!parsed) return makeError(URLError::kDomain, URLError::kBadURL, "bad URL: " + url);
  if (parsed->scheme == "file") {
    auto path = Text::percentDecode(parsed->path);
    if (!path.ok()) return makeError(URLError::kDomain, URLError::kBadURL, "bad file URL: " + url);
    return Files::read(*path);
  }
  if (parsed->scheme != "http" && parsed->scheme != "https") {
    return makeError(URLError::kDomain, URLError::kUnsupportedURL, "unsupported URL: " + url);
  }

  NetworkRequest request;
  request.url = url;
  request.timeoutSeconds = timeoutSeconds;
  request.maxBodyBytes = ServerConfig::shared()->maxDownloadBytes();
  // The sink runs on the network thread; the state it fills is shared so that
  // it never points into this call's frame.
  struct Collected {
    Bytes body;
    std::promise<std::optional<Error>> done;
  };
  auto collected = std::make_shared<Collected>();
  std::future<std::optional<Error>> finished = collected->done.get_future();
  NetworkThread::shared().start(std::move(request), [collected](std::vector<NetworkEvent> events) {
    for (NetworkEvent& event : events) {
      if (event.kind == NetworkEvent::Kind::Done) {
        collected->body = std::move(event.bytes);
        collected->done.set_value(std::move(event.error));
      }
    }
  });
  if (std::optional<Error> error = finished.get()) return std::move(*error);
  return std::move(collected->body);
}

}  // namespace kelvo::URLContents
