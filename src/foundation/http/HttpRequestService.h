// Runs request tasks: files each under its observable key, joins or restarts
// an equal running GET, reads and fills the response cache, hands transfers
// to its HTTP client, lets its preprocessor see each finished request once and
// calls every waiting caller. Each service class is a process-wide singleton
// (held by std::shared_ptr) with its own table. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "foundation/http/HttpRequestDelegate.h"
#include "foundation/http/HttpRequestObserver.h"
#include "foundation/http/HttpRequestPackage.h"
#include "platform/foundation/Json.h"

namespace kelvo {

class HttpObservablePreprocesser;
class HttpRequestClient;
class HttpRequestObservable;
class HttpRequestOption;
class HttpRequestSource;
class HttpRequestTask;
class HttpResponseCache;
struct HttpPostData;

class HttpRequestService : public HttpRequestDelegate, public std::enable_shared_from_this<HttpRequestService> {
 public:
  using Observables = std::map<std::string, std::shared_ptr<HttpRequestObservable>>;

  // An empty table, the shared response cache and a plain preprocessor. The
  // first service made in the process sets the shared cache's version to
  // the bundle's build number.
  HttpRequestService();
  // Stops the transfer of every running request through the client.
  ~HttpRequestService() override;
  // The next service made is the first of the process again (between
  // tests, which share one process).
  static void resetForTesting();

  // Checks the task (raising kelvo::Exception "empty object" / "the http
  // task is nil", "empty string" / "the target of http request is nil",
  // "empty object" / "the option of http task is nil", "empty object" /
  // "the object of http task is nil", with nothing started), then starts it
  // by the cache when its cachePolicy is 2, else by the network. Subclasses
  // set headers first and call this.
  virtual void startHttpTask(const std::shared_ptr<HttpRequestTask>& task);
  // stopHttpRequest with the task's target and caller.
  void stopHttpTask(const std::shared_ptr<HttpRequestTask>& task);
  // Removes the caller from the requests of `url` (of every URL when
  // nullopt). A request whose last caller leaves has its transfer cancelled
  // and ends silently: no hook and no handler runs for it.
  void stopHttpRequest(const std::optional<std::string>& url, const void* object);

  // HttpRequestDelegate: the client's callbacks. A source that is no longer
  // the current one of a filed request is ignored.
  void requestSuccess(const std::shared_ptr<HttpRequestSource>& source) override;
  void requestFail(const std::shared_ptr<HttpRequestSource>& source) override;
  void requestDuration(const std::shared_ptr<HttpRequestSource>& source) override;

  std::shared_ptr<HttpRequestClient> httpClient() const { return httpClient_.lock(); }
  void setHttpClient(std::weak_ptr<HttpRequestClient> client) { httpClient_ = std::move(client); }
  const std::shared_ptr<HttpObservablePreprocesser>& preprocesser() const { return preprocesser_; }
  void setPreprocesser(std::shared_ptr<HttpObservablePreprocesser> preprocesser);
  // Sent with a task that has no headers of its own; nullopt for none.
  const std::optional<HttpHeaders>& defaultHeaders() const { return defaultHeaders_; }
  void setDefaultHeaders(std::optional<HttpHeaders> headers) { defaultHeaders_ = std::move(headers); }
  std::shared_ptr<HttpResponseCache> cacheManager() const { return cacheManager_.lock(); }
  void setCacheManager(std::weak_ptr<HttpResponseCache> cache) { cacheManager_ = std::move(cache); }
  // The running requests by observable key.
  const Observables& observables() const { return observables_; }

 protected:
  // Starts a task with the default option (GET, no cache, no duplicate
  // policy, JSON).
  void startHttpRequest(const std::string& target, const Value& values, const std::shared_ptr<void>& object,
                        HttpRequestHandler handler);
  // Builds a task from these and starts it.
  void startHttpRequest(const std::shared_ptr<HttpRequestOption>& option, const std::string& target,
                        const Value& values, const std::shared_ptr<void>& object, HttpRequestHandler handler);
  // Starts a multipart POST of `data` with `values` as fields.
  void startUploadData(const std::shared_ptr<HttpPostData>& data, const std::string& target, const Value& values,
                       const std::shared_ptr<void>& object, HttpRequestHandler handler);
  // The caller leaves every request of this service, whatever the URL.
  void stopHttpRequest(const void* object);

 private:
  void checkTaskValid(const HttpRequestTask* task) const;
  void startHttpWebRequest(const std::shared_ptr<HttpRequestTask>& task);
  void startHttpCacheRequest(const std::shared_ptr<HttpRequestTask>& task);
  // Files a new observable for `task` under `key`.
  std::shared_ptr<HttpRequestObservable> fileObservable(const HttpRequestTask& task, const std::string& key,
                                                        std::string getForm);
  // Starts a transfer for a filed observable; on a throw the observable
  // leaves the table and the exception goes on.
  void startTransfer(const std::shared_ptr<HttpRequestObservable>& observable, const HttpRequestTask& task,
                     const std::string& key);
  void answerCacheRead(const std::shared_ptr<HttpRequestObservable>& observable,
                       const std::shared_ptr<HttpRequestTask>& task, const std::string& key,
                       std::optional<Bytes> cached);
  void answerFallbackRead(const std::shared_ptr<HttpRequestObservable>& observable, std::optional<Bytes> cached);
  // The filed request whose current source is `source`; null when it has
  // finished, left, or moved on to another transfer.
  std::shared_ptr<HttpRequestObservable> currentObservableOf(const HttpRequestSource& source) const;
  bool isFiled(const std::shared_ptr<HttpRequestObservable>& observable, const std::string& key) const;
  void handleSuccessHttpRequestObservable(const std::shared_ptr<HttpRequestObservable>& observable);
  void handleFailHttpRequestObservable(const std::shared_ptr<HttpRequestObservable>& observable);
  void removeFiled(const std::shared_ptr<HttpRequestObservable>& observable);

  // The GET form of target and values: the target, then "?" and "key=value"
  // pairs joined by "&" (a list gives one pair per element), keys in sorted
  // order, keys and values percent-encoded; the target alone when there are
  // no values.
  static std::string parseGetRequestUrl(const std::string& target, const Value& values);
  // What decides equal requests: for a GET that may join or restart, its
  // GET form, "_", its type bits and "i"; else a key unique to this start.
  static std::string getHttpRequestObservableKeyWithTask(const HttpRequestTask& task, const std::string& getForm);

  std::weak_ptr<HttpRequestClient> httpClient_;
  std::shared_ptr<HttpObservablePreprocesser> preprocesser_;
  std::optional<HttpHeaders> defaultHeaders_;
  std::weak_ptr<HttpResponseCache> cacheManager_;
  Observables observables_;
};

}  // namespace kelvo
