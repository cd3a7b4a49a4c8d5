#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"

namespace kelvo {
namespace {

struct TimedKey {
  double due;
  std::uint64_t seq;
  bool operator<(const TimedKey& o) const { return std::tie(due, seq) < std::tie(o.due, o.seq); }
};

struct TimedItem {
  bool commonModes;
  RunLoop::Task task;
};

}  // namespace

struct RunLoop::Impl {
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<RunLoop::Task> immediate;
  std::map<TimedKey, TimedItem> timed;
  std::map<std::uint64_t, TimedKey> keyOfId;
  std::uint64_t nextSeq = 1;
  // Set by stop() from any thread (under `mutex`, so a waiting loop cannot
  // miss the wake-up) and taken by the run that returns because of it; a
  // stop that comes before any run is kept for the next one.
  std::atomic<bool> stopRequested{false};
  std::uint64_t generation = 0;  // bumps when a timed item is added
  RunLoopMode mode = RunLoopMode::Default;
  // Main thread only.
  std::map<std::uint64_t, RunLoop::ExternalSource> sources;
  std::uint64_t nextSourceId = 1;

  void pumpSources() {
    if (sources.empty()) return;
    std::vector<std::uint64_t> ids;
    for (const auto& [id, source] : sources) ids.push_back(id);
    for (auto id : ids) {
      auto it = sources.find(id);
      if (it == sources.end() || !it->second.pump) continue;
      auto pump = it->second.pump;  // the source may remove itself
      pump();
    }
  }
  double sourcesMaxWait() {
    double wait = -1;
    for (const auto& [id, source] : sources) {
      if (!source.maxWait) continue;
      double w = source.maxWait();
      if (w >= 0 && (wait < 0 || w < wait)) wait = w;
    }
    return wait;
  }

  // Takes the next item that may run at clock time `now`: immediate posts
  // first, then the earliest timed item due by `now` that the mode allows.
  bool takeNext(double now, RunLoop::Task& out) {
    std::lock_guard g(mutex);
    if (!immediate.empty()) {
      out = std::move(immediate.front());
      immediate.pop_front();
      return true;
    }
    for (auto it = timed.begin(); it != timed.end() && it->first.due <= now; ++it) {
      if (mode == RunLoopMode::Tracking && !it->second.commonModes) continue;
      out = std::move(it->second.task);
      keyOfId.erase(it->first.seq);
      timed.erase(it);
      return true;
    }
    return false;
  }

  // The earliest due time that the current mode allows, or a negative value.
  double nextDue() const {
    std::lock_guard g(mutex);
    for (const auto& [key, item] : timed) {
      if (mode == RunLoopMode::Tracking && !item.commonModes) continue;
      return key.due;
    }
    return -1;
  }
};

RunLoop::RunLoop() : impl_(std::make_unique<Impl>()) {}

RunLoop& RunLoop::main() {
  // Never destroyed: other threads may post while the process exits.
  static RunLoop* loop = new RunLoop;
  return *loop;
}

void RunLoop::post(Task task) {
  {
    std::lock_guard g(impl_->mutex);
    impl_->immediate.push_back(std::move(task));
  }
  impl_->wake.notify_all();
}

void RunLoop::postAfter(double delay, Task task) {
  schedule(systemClock().now() + (delay > 0 ? delay : 0), true, std::move(task));
}

std::uint64_t RunLoop::schedule(double due, bool commonModes, Task task) {
  std::uint64_t id;
  {
    std::lock_guard g(impl_->mutex);
    id = impl_->nextSeq++;
    TimedKey key{due, id};
    impl_->timed.emplace(key, TimedItem{commonModes, std::move(task)});
    impl_->keyOfId.emplace(id, key);
    ++impl_->generation;
  }
  impl_->wake.notify_all();
  return id;
}

void RunLoop::cancel(std::uint64_t id) {
  Task dropped;  // destroyed outside the lock: it may own objects with destructors that post
  {
    std::lock_guard g(impl_->mutex);
    auto k = impl_->keyOfId.find(id);
    if (k == impl_->keyOfId.end()) return;
    auto it = impl_->timed.find(k->second);
    if (it != impl_->timed.end()) {
      dropped = std::move(it->second.task);
      impl_->timed.erase(it);
    }
    impl_->keyOfId.erase(k);
  }
}

std::size_t RunLoop::drain() {
  std::size_t count = 0;
  Task task;
  while (impl_->takeNext(systemClock().now(), task)) {
    Task run = std::move(task);
    task = nullptr;
    run();
    ++count;
  }
  return count;
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
  bool stopped = false;
  return runTurns(done, timeoutSeconds, stopped);
}

bool RunLoop::runTurns(const std::function<bool()>& done, double timeoutSeconds, bool& stopped) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(timeoutSeconds));
  for (;;) {
    drain();
    impl_->pumpSources();
    drain();
    if (done && done()) return true;
    if (impl_->stopRequested.exchange(false)) {
      stopped = true;
      return done ? done() : false;
    }
    if (steady_clock::now() >= deadline) return done ? done() : false;

    // The condition may be set by another thread without a post; look at it
    // again every few milliseconds.
    auto wakeAt = std::min(deadline, steady_clock::now() + milliseconds(2));
    if (!systemClock().isManual()) {
      double due = impl_->nextDue();
      if (due >= 0) {
        auto untilDue = duration_cast<steady_clock::duration>(duration<double>(due - systemClock().now()));
        if (steady_clock::now() + untilDue < wakeAt) wakeAt = steady_clock::now() + untilDue;
      }
    }
    if (double w = impl_->sourcesMaxWait(); w >= 0) {
      auto sourceWake = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(w));
      if (sourceWake < wakeAt) wakeAt = sourceWake;
    }
    std::unique_lock lock(impl_->mutex);
    const std::uint64_t seen = impl_->generation;
    impl_->wake.wait_until(lock, wakeAt, [&] {
      return !impl_->immediate.empty() || impl_->stopRequested.load() || impl_->generation != seen;
    });
  }
}

std::uint64_t RunLoop::addExternalSource(ExternalSource source) {
  const std::uint64_t id = impl_->nextSourceId++;
  impl_->sources.emplace(id, std::move(source));
  return id;
}

void RunLoop::removeExternalSource(std::uint64_t id) { impl_->sources.erase(id); }

void RunLoop::runFor(double seconds) { runUntil(nullptr, seconds); }

void RunLoop::run() {
  bool stopped = false;
  while (!stopped) runTurns(nullptr, 3600.0, stopped);
}

void RunLoop::stop() {
  {
    std::lock_guard g(impl_->mutex);
    impl_->stopRequested = true;
  }
  impl_->wake.notify_all();
}

void RunLoop::advance(double seconds) {
  auto* manual = dynamic_cast<ManualClock*>(&systemClock());
  if (!manual) throw Exception(kInternalInconsistencyException, "advance needs a manual clock");
  const double target = manual->now() + (seconds > 0 ? seconds : 0);
  for (;;) {
    drain();
    double due = impl_->nextDue();
    if (due < 0 || due > target) break;
    manual->setNow(due);
  }
  manual->setNow(target);
  drain();
}

void RunLoop::setMode(RunLoopMode mode) {
  {
    std::lock_guard g(impl_->mutex);
    impl_->mode = mode;
  }
  impl_->wake.notify_all();
}

RunLoopMode RunLoop::mode() const {
  std::lock_guard g(impl_->mutex);
  return impl_->mode;
}

// The main run loop belongs to the process's initial thread, whichever thread
// happens to reach RunLoop::main() first.
bool RunLoop::isMainThread() const { return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid(); }

std::size_t RunLoop::pendingCountForTesting() const {
  std::lock_guard g(impl_->mutex);
  return impl_->immediate.size() + impl_->timed.size();
}

bool isMainThread() { return RunLoop::main().isMainThread(); }

}  // namespace kelvo
