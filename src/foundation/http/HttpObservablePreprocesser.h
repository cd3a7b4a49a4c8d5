// The response preprocessor of a request service: makes the observable of a
// new request, sees each finished request once before its observers, and
// decides whether a successful reply goes into the response cache. The base
// makes plain observables; the service base's subclass parses replies once for
// all callers. Owned by its service. Main thread.
#pragma once

#include <functional>
#include <memory>

namespace kelvo {

class HttpRequestObservable;
class HttpRequestOption;

class HttpObservablePreprocesser {
 public:
  virtual ~HttpObservablePreprocesser() = default;

  // Called once when a new request is filed; may return a subclass (chosen,
  // say, by responseDataType). The service then sets option, baseURL and
  // cachedKey on it.
  virtual std::shared_ptr<HttpRequestObservable> createHttpRequestObservableWithOption(
      const std::shared_ptr<HttpRequestOption>& option);
  // Called exactly once per finished request, whatever the ending, after it
  // left the table and before any observer runs; what it stores in the
  // observable every observer sees. Nothing in the base.
  virtual void handleHttpRequestObservableDone(const std::shared_ptr<HttpRequestObservable>& observable);
  // Work a successful reply needs before handleHttpRequestObservableDone
  // that may run off the main thread (parsing a large body): the service
  // runs it on a global queue and goes on with the reply on the main thread
  // afterwards, if the request is still filed. It reads the observable's
  // source and writes only what the subclass keeps in its own observables.
  // None (null) in the base.
  virtual std::function<void()> workOffMainThread(const std::shared_ptr<HttpRequestObservable>& observable);
  // Asked on the success path only, after the observers ran; true stores the
  // body in the response cache. The base answers true for a cached option
  // and a fresh network reply (state 1), so a reply read from the cache is
  // never stored again; subclasses narrow it and ask the base first.
  virtual bool isHttpRequestObservableForSuccessCached(const std::shared_ptr<HttpRequestObservable>& observable);
};

}  // namespace kelvo
