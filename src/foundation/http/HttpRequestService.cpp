#include "foundation/http/HttpRequestService.h"

#include <algorithm>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

#include "foundation/ExceptionGuard.h"
#include "foundation/http/HttpObservablePreprocesser.h"
#include "foundation/http/HttpPostData.h"
#include "foundation/http/HttpRequestClient.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/http/HttpRequestTask.h"
#include "foundation/http/HttpResponseCache.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/ValueConversion.h"
#include "platform/net/HttpBody.h"

namespace kelvo {
namespace {

std::uint32_t random32() {
  static std::mutex mutex;
  static std::mt19937 generator{std::random_device{}()};
  std::lock_guard lock(mutex);
  return static_cast<std::uint32_t>(generator());
}

// Whether the first service of the process has set the shared cache's
// version; guarded by classSetUpMutex.
std::mutex& classSetUpMutex() {
  static std::mutex mutex;
  return mutex;
}

bool& classSetUpDone() {
  static bool done = false;
  return done;
}

}  // namespace

HttpRequestService::HttpRequestService()
    : preprocesser_(std::make_shared<HttpObservablePreprocesser>()), cacheManager_(HttpResponseCache::shared()) {
  std::lock_guard lock(classSetUpMutex());
  if (classSetUpDone()) return;
  classSetUpDone() = true;
  if (auto cache = HttpResponseCache::shared()) {
    cache->setVersion(ValueConversion::unsignedFromText(Bundle::mainBundle()->bundleVersion()));
  }
}

void HttpRequestService::resetForTesting() {
  std::lock_guard lock(classSetUpMutex());
  classSetUpDone() = false;
}

HttpRequestService::~HttpRequestService() {
  auto client = httpClient_.lock();
  if (!client) return;
  for (const auto& [key, observable] : observables_) {
    if (observable->source) client->stopRequest(observable->source);
  }
}

void HttpRequestService::setPreprocesser(std::shared_ptr<HttpObservablePreprocesser> preprocesser) {
  preprocesser_ = std::move(preprocesser);
}

// ---- Starting ----

void HttpRequestService::startHttpTask(const std::shared_ptr<HttpRequestTask>& task) {
  checkTaskValid(task.get());
  if (task->option->cachePolicy == HttpRequestOption::kCacheFirst) {
    startHttpCacheRequest(task);
  } else {
    startHttpWebRequest(task);
  }
}

void HttpRequestService::checkTaskValid(const HttpRequestTask* task) const {
  if (!task) throw Exception("empty object", "the http task is nil");
  if (task->target.empty()) throw Exception("empty string", "the target of http request is nil");
  if (!task->option) throw Exception("empty object", "the option of http task is nil");
  if (!task->object()) throw Exception("empty object", "the object of http task is nil");
}

void HttpRequestService::startHttpWebRequest(const std::shared_ptr<HttpRequestTask>& task) {
  std::string getForm = parseGetRequestUrl(task->target, task->values);
  const std::string key = getHttpRequestObservableKeyWithTask(*task, getForm);
  std::shared_ptr<HttpRequestObservable> observable;
  if (auto found = observables_.find(key); found != observables_.end()) {
    observable = found->second;
    const bool readingCache = observable->source && observable->source->requestState == HttpRequestSource::kCached;
    if (observable->option->duplicatePolicy != HttpRequestOption::kJoin && !readingCache) {
      // A restarting GET: the running transfer is dropped and every caller,
      // old and new, gets the new transfer's result.
      if (auto client = httpClient_.lock()) client->stopRequest(observable->source);
      startTransfer(observable, *task, key);
    }
  } else {
    observable = fileObservable(*task, key, std::move(getForm));
    startTransfer(observable, *task, key);
  }
  observable->addObserver(HttpRequestObserver::observerWithHandler(task->handler), task->objectAddress());
}

void HttpRequestService::startHttpCacheRequest(const std::shared_ptr<HttpRequestTask>& task) {
  std::string getForm = parseGetRequestUrl(task->target, task->values);
  const std::string key = getHttpRequestObservableKeyWithTask(*task, getForm);
  std::shared_ptr<HttpRequestObservable> observable;
  if (auto found = observables_.find(key); found != observables_.end()) {
    observable = found->second;
  } else {
    observable = fileObservable(*task, key, std::move(getForm));
    auto source = std::make_shared<HttpRequestSource>();
    source->url = task->target;
    source->value = task->values;
    source->key = key;
    source->requestState = HttpRequestSource::kCached;
    observable->source = source;
    if (auto cache = cacheManager_.lock()) {
      cache->asyncGetCache(observable->cachedKey,
                           [weak = weak_from_this(), observable, task, key](std::optional<Bytes> cached) {
                             auto self = weak.lock();
                             if (!self) return;
                             runGuarded([&] { self->answerCacheRead(observable, task, key, std::move(cached)); });
                           });
    } else {
      startTransfer(observable, *task, key);
    }
  }
  observable->addObserver(HttpRequestObserver::observerWithHandler(task->handler), task->objectAddress());
}

std::shared_ptr<HttpRequestObservable> HttpRequestService::fileObservable(const HttpRequestTask& task,
                                                                          const std::string& key,
                                                                          std::string getForm) {
  auto preprocesser = preprocesser_;
  auto observable = preprocesser->createHttpRequestObservableWithOption(task.option);
  observable->option = task.option;
  observable->baseURL = task.target;
  observable->cachedKey = std::move(getForm);
  observables_[key] = observable;
  return observable;
}

void HttpRequestService::startTransfer(const std::shared_ptr<HttpRequestObservable>& observable,
                                       const HttpRequestTask& task, const std::string& key) {
  try {
    auto client = httpClient_.lock();
    if (!client) throw Exception("empty object", "the http client is nil");
    HttpRequestPackage package;
    package.type = task.option->requestType;
    package.url = package.type == HttpRequestOption::kPost ? observable->baseURL : observable->cachedKey;
    package.value = task.values;
    package.data = task.data;
    if (task.headers) {
      package.headers = *task.headers;
    } else if (defaultHeaders_) {
      package.headers = *defaultHeaders_;
    }
    auto source = client->startRequest(package, weak_from_this());
    source->key = key;
    observable->source = std::move(source);
  } catch (...) {
    removeFiled(observable);
    throw;
  }
}

// ---- Cache answers ----
//
// A cache answer arrives on a later turn of the main queue. Meanwhile the
// request may have lost its last caller, and a newer equal request may have
// been filed under the same key: such a late answer belongs to nobody and is
// dropped, so it never answers or removes the newer request.

void HttpRequestService::answerCacheRead(const std::shared_ptr<HttpRequestObservable>& observable,
                                         const std::shared_ptr<HttpRequestTask>& task, const std::string& key,
                                         std::optional<Bytes> cached) {
  if (!isFiled(observable, key)) return;
  if (cached) {
    auto& source = *observable->source;
    source.receiveBytes = static_cast<std::int64_t>(cached->size());
    source.receiveData = std::move(*cached);
    source.receiveProgress = 1.0f;
    handleSuccessHttpRequestObservable(observable);
  } else {
    startTransfer(observable, *task, key);
  }
}

void HttpRequestService::answerFallbackRead(const std::shared_ptr<HttpRequestObservable>& observable,
                                            std::optional<Bytes> cached) {
  if (!isFiled(observable, observable->source->key)) return;
  auto& source = *observable->source;
  if (cached) {
    // The state stays 3 and the transport error stays in the source.
    source.receiveBytes = static_cast<std::int64_t>(cached->size());
    source.receiveData = std::move(*cached);
    source.receiveProgress = 1.0f;
    handleSuccessHttpRequestObservable(observable);
  } else {
    source.requestState = HttpRequestSource::kFailed;
    handleFailHttpRequestObservable(observable);
  }
}

bool HttpRequestService::isFiled(const std::shared_ptr<HttpRequestObservable>& observable,
                                 const std::string& key) const {
  auto found = observables_.find(key);
  return found != observables_.end() && found->second == observable;
}

// ---- Client callbacks ----

std::shared_ptr<HttpRequestObservable> HttpRequestService::currentObservableOf(const HttpRequestSource& source) const {
  auto found = observables_.find(source.key);
  if (found == observables_.end() || found->second->source.get() != &source) return nullptr;
  return found->second;
}

void HttpRequestService::requestSuccess(const std::shared_ptr<HttpRequestSource>& source) {
  auto observable = currentObservableOf(*source);
  if (!observable) return;
  auto work = preprocesser_->workOffMainThread(observable);
  if (!work) return handleSuccessHttpRequestObservable(observable);
  // The main loop goes on while the reply is prepared; a request stopped
  // meanwhile is no longer filed and is never heard.
  // The worker lets go of everything it was given before the answer goes
  // to the main queue: the observable's observers may hold the last
  // references to screens, which must end on the main thread.
  dispatchGlobalAsync([weak = weak_from_this(), observable, work = std::move(work)]() mutable {
    work();
    work = nullptr;
    dispatchMainAsync([weak = std::move(weak), observable = std::move(observable)] {
      auto self = weak.lock();
      if (!self || !self->isFiled(observable, observable->source->key)) return;
      runGuarded([&] { self->handleSuccessHttpRequestObservable(observable); });
    });
  });
}

void HttpRequestService::requestFail(const std::shared_ptr<HttpRequestSource>& source) {
  auto observable = currentObservableOf(*source);
  if (!observable) return;
  const auto& option = *observable->option;
  auto cache = cacheManager_.lock();
  const bool fallBack = source->requestState == HttpRequestSource::kFailed && option.isCached() &&
                        option.cachePolicy == HttpRequestOption::kNetworkFirst;
  if (!fallBack) {
    handleFailHttpRequestObservable(observable);
    return;
  }
  if (!cache) {
    // No cache to fall back on: the failure stands.
    handleFailHttpRequestObservable(observable);
    return;
  }
  source->requestState = HttpRequestSource::kCached;
  cache->asyncGetCache(observable->cachedKey, [weak = weak_from_this(), observable](std::optional<Bytes> cached) {
    auto self = weak.lock();
    if (!self) return;
    runGuarded([&] { self->answerFallbackRead(observable, std::move(cached)); });
  });
}

void HttpRequestService::requestDuration(const std::shared_ptr<HttpRequestSource>& source) {
  auto observable = currentObservableOf(*source);
  if (!observable || observable->count() == 0 || !observable->option->isProgress()) return;
  observable->notifyAllObservers();
}

void HttpRequestService::removeFiled(const std::shared_ptr<HttpRequestObservable>& observable) {
  if (observable->source) {
    if (auto found = observables_.find(observable->source->key);
        found != observables_.end() && found->second == observable) {
      observables_.erase(found);
      return;
    }
  }
  for (auto it = observables_.begin(); it != observables_.end(); ++it) {
    if (it->second == observable) {
      observables_.erase(it);
      return;
    }
  }
}

void HttpRequestService::handleSuccessHttpRequestObservable(const std::shared_ptr<HttpRequestObservable>& observable) {
  // Out of the table before anyone is called, so an equal task started from
  // a handler becomes a request of its own.
  removeFiled(observable);
  auto preprocesser = preprocesser_;
  preprocesser->handleHttpRequestObservableDone(observable);
  observable->notifyAllObservers();
  if (preprocesser->isHttpRequestObservableForSuccessCached(observable)) {
    if (auto cache = cacheManager_.lock()) {
      cache->saveCache(observable->source->receiveData, observable->cachedKey, observable->option->expiredSeconds);
    }
  }
}

void HttpRequestService::handleFailHttpRequestObservable(const std::shared_ptr<HttpRequestObservable>& observable) {
  removeFiled(observable);
  auto preprocesser = preprocesser_;
  preprocesser->handleHttpRequestObservableDone(observable);
  observable->notifyAllObservers();
}

// ---- Stopping ----

void HttpRequestService::stopHttpTask(const std::shared_ptr<HttpRequestTask>& task) {
  if (!task) return;
  stopHttpRequest(std::optional<std::string>(task->target), task->objectAddress());
}

void HttpRequestService::stopHttpRequest(const void* object) { stopHttpRequest(std::nullopt, object); }

void HttpRequestService::stopHttpRequest(const std::optional<std::string>& url, const void* object) {
  auto client = httpClient_.lock();
  std::vector<std::string> ended;
  for (const auto& [key, observable] : observables_) {
    if (url && *url != observable->baseURL) continue;
    observable->removeObserver(object);
    if (observable->count() == 0) {
      // A request reading the cache has no transfer here; the client ignores
      // a source it does not run, and the late cache answer is dropped.
      if (client && observable->source) client->stopRequest(observable->source);
      ended.push_back(key);
    }
  }
  for (const auto& key : ended) observables_.erase(key);
}

// ---- Convenience starts ----

void HttpRequestService::startHttpRequest(const std::string& target, const Value& values,
                                          const std::shared_ptr<void>& object, HttpRequestHandler handler) {
  startHttpRequest(HttpRequestOption::option(), target, values, object, std::move(handler));
}

void HttpRequestService::startHttpRequest(const std::shared_ptr<HttpRequestOption>& option, const std::string& target,
                                          const Value& values, const std::shared_ptr<void>& object,
                                          HttpRequestHandler handler) {
  auto task = HttpRequestTask::task();
  task->option = option;
  task->target = target;
  task->values = values;
  task->setObject(object);
  task->handler = std::move(handler);
  startHttpTask(task);
}

void HttpRequestService::startUploadData(const std::shared_ptr<HttpPostData>& data, const std::string& target,
                                         const Value& values, const std::shared_ptr<void>& object,
                                         HttpRequestHandler handler) {
  auto task = HttpRequestTask::task();
  task->option = HttpRequestOption::option(HttpRequestOption::kPost);
  task->data = data;
  task->target = target;
  task->values = values;
  task->setObject(object);
  task->handler = std::move(handler);
  startHttpTask(task);
}

// ---- Keys ----

std::string HttpRequestService::parseGetRequestUrl(const std::string& target, const Value& values) {
  if (!values.is_object() || values.empty()) return target;
  // Sorted keys, so equal values give one form (the cache and the table
  // key on it) whatever order the caller built them in. Keys and values are
  // percent-encoded: a value holding "&", "=", "#", a space or Chinese text
  // would otherwise change the query the server reads.
  std::vector<std::pair<std::string, const Value*>> entries;
  entries.reserve(values.size());
  for (auto it = values.begin(); it != values.end(); ++it) entries.emplace_back(it.key(), &it.value());
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string form = target;
  form += '?';
  auto append = [&form](const std::string& encodedKey, const Value& value) {
    form += encodedKey;
    form += '=';
    form += Text::percentEncode(HttpBody::fieldText(value));
    form += '&';
  };
  for (const auto& [name, value] : entries) {
    const std::string encodedKey = Text::percentEncode(name);
    if (value->is_array()) {
      for (const auto& element : *value) append(encodedKey, element);
    } else {
      append(encodedKey, *value);
    }
  }
  form.pop_back();
  return form;
}

std::string HttpRequestService::getHttpRequestObservableKeyWithTask(const HttpRequestTask& task,
                                                                    const std::string& getForm) {
  const auto& option = *task.option;
  if (option.duplicatePolicy != 0 && option.requestType != HttpRequestOption::kPost) {
    return getForm + "_" + std::to_string(option.getType()) + "i";
  }
  // The caller's address, the second and a random number: "%p_%llu_%u".
  std::string key = httpRequestObserverKey(task.objectAddress());
  key.reserve(key.size() + 32);
  key += '_';
  key += std::to_string(static_cast<std::uint64_t>(currentDate()));
  key += '_';
  key += std::to_string(random32());
  return key;
}

}  // namespace kelvo
