// One running request of a request service: the option and URLs of the task
// that created it, the current transfer (or cache read) and the callers
// waiting for it, each under its observer key. Owned by the service's table
// while it runs and handed to every handler; subclasses carry the parsed
// results of the reply. Main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelvo {

class HttpRequestObserver;
class HttpRequestOption;
class HttpRequestSource;

// The observer key of a caller object: its address as "%p" text. Also keys
// the per-caller step queues.
std::string httpRequestObserverKey(const void* object);

class HttpRequestObservable : public std::enable_shared_from_this<HttpRequestObservable> {
 public:
  using Observers = std::vector<std::pair<std::string, std::shared_ptr<HttpRequestObserver>>>;

  HttpRequestObservable();
  virtual ~HttpRequestObservable();

  // Files `observer` under the caller's key. A null caller adds nothing; a
  // caller that already has an observer here keeps it (the new one is
  // dropped and a line goes to the system log).
  void addObserver(std::shared_ptr<HttpRequestObserver> observer, const void* object);
  // Removes the caller's observer; a null caller does nothing.
  void removeObserver(const void* object);
  // Calls every observer's handler with this observable, in the order they
  // were added. Observers added or removed meanwhile count from the next
  // call. Each handler runs under the exception guard: one that throws is
  // announced and the others are still called.
  void notifyAllObservers();
  std::size_t count() const { return observers_.size(); }
  const Observers& observers() const { return observers_; }

  // The task's target: what stopping by URL compares with.
  std::string baseURL;
  // The GET form of target and values: the GET URL and the response-cache key.
  std::string cachedKey;
  std::shared_ptr<HttpRequestOption> option;
  // The current transfer or cache read.
  std::shared_ptr<HttpRequestSource> source;

 private:
  Observers observers_;
};

}  // namespace kelvo
