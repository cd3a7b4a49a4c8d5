#include "foundation/http/HttpCacheManager.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/http/HttpCacheJob.h"
#include "foundation/http/HttpCacheJobVisitor.h"
#include "foundation/http/HttpGetCacheJob.h"
#include "foundation/http/HttpSaveCacheJob.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {

// What the worker shares with the manager. The worker holds it strongly, so
// it outlives a manager that is destroyed while the worker still waits.
struct HttpCacheManager::State {
  std::string folder;
  std::function<void()> beforeLoading;
  std::function<void()> afterWrite;

  // The condition and its lock guard the job list and the job settings.
  std::mutex mutex;
  std::condition_variable semaphore;
  std::vector<std::shared_ptr<HttpCacheJob>> jobQueue;  // guarded by mutex
  std::optional<std::string> domain;                    // guarded by mutex
  std::uint64_t version = 0;                            // guarded by mutex
  std::atomic<bool> running{false};                     // written under mutex
  std::atomic<bool> ready{false};                       // written under mutex
  bool busy = false;                                    // guarded by mutex; the worker is on jobs
  std::condition_variable readyChanged;

  // The worker and synchronous readers work on one folder. Were each to keep
  // its own index, one could delete or replace a file the other had just
  // found (an expired entry, an older write of the same key); sharing one
  // index keeps the folder and the index in step. The index has a lock of
  // its own, held only for look-ups and updates, so a reader never waits
  // for the worker's disk work.
  // Loaded by the worker, off the main thread, before `ready` turns true;
  // null until then. Guarded by mutex.
  std::shared_ptr<HttpCacheJobVisitor> visitor;

  std::shared_ptr<HttpCacheJobVisitor> loadedVisitor() {
    std::lock_guard lock(mutex);
    return visitor;
  }

  // The worker loop: takes the whole job list at once and hands each job,
  // in order, to the index; sleeps on the condition while the list is empty.
  void handleJobs();
};

namespace {

std::shared_ptr<HttpCacheManager>& sharedCacheSlot() {
  // Never destroyed: the worker may be on a job when the process exits.
  static auto* slot = new std::shared_ptr<HttpCacheManager>();
  return *slot;
}

}  // namespace

std::shared_ptr<HttpCacheManager> HttpCacheManager::sharedManager() {
  auto& shared = sharedCacheSlot();
  if (!shared) shared.reset(new HttpCacheManager({}, {}));
  return shared;
}

void HttpCacheManager::resetForTesting() { sharedCacheSlot().reset(); }

std::shared_ptr<HttpCacheManager> HttpCacheManager::createForTesting(std::function<void()> beforeLoading,
                                                                    std::function<void()> afterWrite) {
  return std::shared_ptr<HttpCacheManager>(new HttpCacheManager(std::move(beforeLoading), std::move(afterWrite)));
}

HttpCacheManager::HttpCacheManager(std::function<void()> beforeLoading, std::function<void()> afterWrite)
    : state_(std::make_shared<State>()) {
  state_->folder = Sandbox::cachesPath() + "/" + kFolderName;
  state_->beforeLoading = std::move(beforeLoading);
  state_->afterWrite = std::move(afterWrite);
  start();
}

HttpCacheManager::~HttpCacheManager() { stop(); }

bool HttpCacheManager::isRunning() const { return state_->running; }

bool HttpCacheManager::ready() const { return state_->ready; }

bool HttpCacheManager::waitUntilReadyForTesting(double timeoutSeconds) const {
  std::unique_lock lock(state_->mutex);
  return state_->readyChanged.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                       [&] { return state_->ready.load(); });
}

void HttpCacheManager::setDomain(std::optional<std::string> domain) {
  std::lock_guard lock(state_->mutex);
  state_->domain = std::move(domain);
}

void HttpCacheManager::setVersion(std::uint64_t version) {
  std::lock_guard lock(state_->mutex);
  state_->version = version;
}

// ---- The worker ----

void HttpCacheManager::start() {
  if (state_->running) return;
  state_->running = true;
  state_->ready = false;
  // A thread of its own: the worker waits for jobs for as long as the cache
  // runs, which would hold one of the global queue's threads (and count as
  // work under way there) for good. A global queue's worker starts it: the
  // cache starts on the main thread during the launch, and starting a
  // thread costs its starter a fraction of a millisecond. Jobs queued
  // meanwhile wait for it.
  dispatchGlobalAsync([state = state_] {
    std::thread([state] {
      if (state->beforeLoading) state->beforeLoading();
      auto visitor = std::make_shared<HttpCacheJobVisitor>(state->folder, state->afterWrite);
      {
        std::lock_guard lock(state->mutex);
        state->visitor = std::move(visitor);
        state->ready = true;
      }
      state->readyChanged.notify_all();
      state->handleJobs();
    }).detach();
  });
}

void HttpCacheManager::stop() {
  {
    std::lock_guard lock(state_->mutex);
    state_->running = false;
  }
  state_->semaphore.notify_all();
}

void HttpCacheManager::State::handleJobs() {
  for (;;) {
    std::vector<std::shared_ptr<HttpCacheJob>> jobs;
    std::shared_ptr<HttpCacheJobVisitor> index;
    {
      std::unique_lock lock(mutex);
      semaphore.wait(lock, [&] { return !running || !jobQueue.empty(); });
      if (!running) return;
      jobs.swap(jobQueue);
      index = visitor;
      busy = true;
    }
    for (const auto& job : jobs) job->acceptVisitor(*index);
    std::lock_guard lock(mutex);
    busy = false;
  }
}

// ---- Jobs ----

template <typename Job>
std::shared_ptr<Job> HttpCacheManager::makeJob(const std::string& key) const {
  auto job = std::make_shared<Job>();
  job->key = Digest::sha1Hex(key);
  std::lock_guard lock(state_->mutex);
  job->version = static_cast<std::int64_t>(state_->version);
  job->domain = state_->domain.value_or(kDefaultDomain);
  return job;
}

void HttpCacheManager::appendJob(std::shared_ptr<HttpCacheJob> job) {
  std::lock_guard lock(state_->mutex);
  state_->jobQueue.push_back(std::move(job));
  state_->semaphore.notify_one();
}

void HttpCacheManager::saveCache(const Bytes& data, const std::string& key, double expired) {
  if (data.empty() || data.size() > kMaxEntryBytes) return;
  auto job = makeJob<HttpSaveCacheJob>(key);
  job->expired = currentDate() + expired;
  job->cached = data;
  job->size = data.size();
  appendJob(std::move(job));
}

void HttpCacheManager::asyncGetCache(const std::string& key, GetBlock block) {
  if (state_->ready) {
    startGetCache(key, std::move(block));
  } else {
    waitForCacheReady(key, std::move(block));
  }
}

void HttpCacheManager::startGetCache(const std::string& key, GetBlock block) {
  auto job = makeJob<HttpGetCacheJob>(key);
  job->handler = std::move(block);
  // With no job before it, a small read gives the same answer here as on
  // the worker, with one hand-off (back to the main queue) instead of two.
  std::shared_ptr<HttpCacheJobVisitor> index;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->jobQueue.empty() && !state_->busy) index = state_->visitor;
  }
  if (index) {
    const auto size = index->storedSize(*job);
    if (!size || *size <= kCallerReadBytes) {
      index->visitGetCacheJob(*job);
      return;
    }
  }
  appendJob(std::move(job));
}

void HttpCacheManager::waitForCacheReady(const std::string& key, GetBlock block) {
  dispatchMainAfter(kReadyWaitSeconds, [weak = weak_from_this(), key, block = std::move(block)]() mutable {
    auto self = weak.lock();
    if (self && self->state_->ready) {
      self->startGetCache(key, std::move(block));
    } else if (block) {
      // One look only: a cache still loading answers nothing.
      block(std::nullopt);
    }
  });
}

std::optional<Bytes> HttpCacheManager::syncGetCache(const std::string& key) {
  // Loading the index means listing and checking the whole folder: that is
  // the worker's to do, never the calling (main) thread's. Until it is done
  // a read answers nothing, as an asynchronous one still waiting would.
  auto index = state_->loadedVisitor();
  if (!index) return std::nullopt;
  auto job = makeJob<HttpGetCacheJob>(key);
  return index->visitGetCacheJob(*job);
}

}  // namespace kelvo
