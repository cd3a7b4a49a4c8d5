// One caller waiting for a request's reply: its handler, kept by the
// observable under the caller's observer key. The handler is called with the
// observable at the end of the request (and on each progress report when the
// option asks for them). Main thread.
#pragma once

#include <functional>
#include <memory>

namespace kelvo {

class HttpRequestObservable;

// Called on the main thread; tells a progress call from the final call by
// the source's requestState (0 while running).
using HttpRequestHandler = std::function<void(const std::shared_ptr<HttpRequestObservable>& observable)>;

class HttpRequestObserver {
 public:
  static std::shared_ptr<HttpRequestObserver> observerWithHandler(HttpRequestHandler handler);

  explicit HttpRequestObserver(HttpRequestHandler handler) : handler_(std::move(handler)) {}

  const HttpRequestHandler& handler() const { return handler_; }

 private:
  HttpRequestHandler handler_;
};

}  // namespace kelvo
