// The response disk cache: reply bodies stored as files in Caches "kelvo",
// one per request cache key, build version and user domain, each with an
// expiry. One process-wide instance (sharedManager), created on first use and
// never destroyed; it is what HttpResponseCache::shared() returns. Its public
// operations are called on the main thread; the disk work runs on one worker
// loop on a global queue, fed through a condition-guarded job list, and
// asynchronous answers come back on the main queue. Reads of small entries
// while the worker is idle skip the worker (jobs still apply in order).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/http/HttpResponseCache.h"

namespace kelvo {

class HttpCacheJob;
class HttpGetCacheJob;

class HttpCacheManager final : public HttpResponseCache, public std::enable_shared_from_this<HttpCacheManager> {
 public:
  // The folder under Caches.
  static constexpr const char* kFolderName = "kelvo";
  // The domain of jobs made while no domain is set.
  static constexpr const char* kDefaultDomain = "kelvo007";
  // Bodies of 1 to kMaxEntryBytes bytes are stored; others are not.
  static constexpr std::uint64_t kMaxEntryBytes = 8388608;
  // Above this sum of entry sizes the folder is thinned.
  static constexpr std::uint64_t kMaxTotalBytes = 83886080;
  // Entries up to this size are read on the calling thread when the worker
  // has nothing queued (their answer still comes on a later turn of the main
  // queue): from the page cache, a read of this size (tens of microseconds)
  // costs less than the two thread hand-offs it saves. Larger ones stay on
  // the worker, where the time to fill fresh pages with the body is not the
  // main thread's.
  static constexpr std::uint64_t kCallerReadBytes = 1048576;
  // How long a read asked for before the index is loaded waits, once.
  static constexpr double kReadyWaitSeconds = 0.5;

  // The process-wide cache; the first call creates it and starts its worker.
  static std::shared_ptr<HttpCacheManager> sharedManager();
  // Another cache over the same folder, as a relaunch would make it. When
  // given, `beforeLoading` runs on the worker before it loads the index
  // (a test holds it there to keep the cache not ready), and `afterWrite`
  // on the worker after each save's file is written, before it is indexed
  // (a test holds it there to keep a write under way).
  static std::shared_ptr<HttpCacheManager> createForTesting(std::function<void()> beforeLoading = {},
                                                            std::function<void()> afterWrite = {});
  // Lets the process-wide cache go: the next sharedManager creates one over
  // the Caches folder then in use (between tests, which share one process).
  static void resetForTesting();
  // Stops the worker; jobs it has not taken yet are dropped.
  ~HttpCacheManager() override;
  HttpCacheManager(const HttpCacheManager&) = delete;
  HttpCacheManager& operator=(const HttpCacheManager&) = delete;

  // Queues a write of `data` under `key` expiring `expired` seconds from
  // now, with the current version and domain; nothing when `data` is empty
  // or longer than kMaxEntryBytes. The caller is not told whether it was
  // written.
  void saveCache(const Bytes& data, const std::string& key, double expired) override;
  // Answers `block` once on the main queue with the bytes stored under `key`
  // for the current domain, or nullopt (none, expired, or stored by an
  // older build). Asked before the index is loaded, it looks again once
  // after kReadyWaitSeconds and answers nullopt when still not loaded.
  void asyncGetCache(const std::string& key, GetBlock block) override;
  // The same answer, read on the calling thread; nullopt while the worker is
  // still loading the index (never loaded here). Waits only for the index's
  // look-ups and updates, never for the worker's writes, reads or deletions.
  std::optional<Bytes> syncGetCache(const std::string& key) override;
  // nullopt selects kDefaultDomain. Applies to jobs made afterwards.
  void setDomain(std::optional<std::string> domain) override;
  void setVersion(std::uint64_t version) override;

  // The worker loop runs.
  bool isRunning() const;
  // The worker has loaded the index.
  bool ready() const;
  // Blocks the calling thread until ready() or `timeoutSeconds` of real time
  // pass; returns ready().
  bool waitUntilReadyForTesting(double timeoutSeconds) const;

 private:
  struct State;

  HttpCacheManager(std::function<void()> beforeLoading, std::function<void()> afterWrite);
  void start();
  void stop();
  template <typename Job>
  std::shared_ptr<Job> makeJob(const std::string& key) const;
  void appendJob(std::shared_ptr<HttpCacheJob> job);
  void startGetCache(const std::string& key, GetBlock block);
  void waitForCacheReady(const std::string& key, GetBlock block);

  std::shared_ptr<State> state_;
};

}  // namespace kelvo
