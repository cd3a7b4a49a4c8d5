#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopStallRecord.h"
#include "platform/foundation/RunLoopTesting.h"

#include <algorithm>
#include <cxxabi.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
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

// The stall record: only the main thread runs the loop's items.
double longestStall = 0;

// The main loop's waiting items as pendingItemsForTesting lists them; set
// as the main loop is made.
std::function<std::vector<std::string>()> describeMainPending;

// The function that made `task`, from the name of the block it holds.
std::string maker(const RunLoop::Task& task) {
  const char* mangled = task.target_type().name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return name;
}

}  // namespace

struct RunLoop::Impl {
  mutable std::mutex mutex;
  // Written only while the loop sleeps (`sleeping` says so, under `mutex`),
  // so a busy loop costs its posters no system call.
  int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  bool sleeping = false;  // guarded by mutex
  ~Impl() { ::close(wakeFd); }
  std::deque<RunLoop::Task> immediate;
  std::map<TimedKey, TimedItem> timed;
  std::map<std::uint64_t, TimedKey> keyOfId;
  std::uint64_t nextSeq = 1;
  // Set by stop() from any thread (under `mutex`, so a waiting loop cannot
  // miss the wake-up) and taken by the run that returns because of it; a
  // stop that comes before any run is kept for the next one.
  std::atomic<bool> stopRequested{false};
  RunLoopMode mode = RunLoopMode::Default;
  // Main thread only.
  std::vector<std::pair<std::uint64_t, std::shared_ptr<RunLoop::ExternalSource>>> sources;
  std::vector<pollfd> sleepFds;
  std::uint64_t nextSourceId = 1;

  // Runs `work` on the main thread, keeping the stall record.
  template <typename F>
  void recordingStall(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (took > longestStall) longestStall = took;
  }

  // Requires mutex. Whether the loop sleeps and must be woken (by wake(),
  // once the lock is released: a loop woken under the lock would at once
  // wait for it again).
  bool takeSleeping() { return std::exchange(sleeping, false); }
  void wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wakeFd, &one, sizeof one);
  }

  void pumpSources() {
    if (sources.empty()) return;
    auto current = sources;  // a pump may add or remove sources
    for (auto& [id, source] : current) {
      if (source->pump) source->pump();
    }
  }

  // Sleeps until `wakeAt`, a post, a stop, a change of mode or timers, or
  // input on an external source. Returns at once when work is already there.
  void sleepUntil(std::chrono::steady_clock::time_point wakeAt) {
    using namespace std::chrono;
    // Kept from one sleep to the next: the loop sleeps once per wake-up.
    std::vector<pollfd>& fds = sleepFds;
    fds.clear();
    fds.push_back({wakeFd, POLLIN, 0});
    for (const auto& [id, source] : sources) {
      if (source->wakeFd >= 0) fds.push_back({source->wakeFd, POLLIN, 0});
      if (source->maxWait) {
        const double most = source->maxWait();
        if (most >= 0) wakeAt = std::min(wakeAt, steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(most)));
      }
    }
    {
      std::lock_guard g(mutex);
      if (!immediate.empty() || stopRequested.load()) return;
      sleeping = true;
    }
    auto left = wakeAt - steady_clock::now();
    if (left < steady_clock::duration::zero()) left = steady_clock::duration::zero();
    const auto ns = duration_cast<nanoseconds>(left).count();
    timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    const int ready = ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
    {
      std::lock_guard g(mutex);
      sleeping = false;
    }
    // Only a wake-up that came is taken back: a sleep ended by its time or
    // by another source costs no further system call.
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      std::uint64_t count;
      [[maybe_unused]] auto n = ::read(wakeFd, &count, sizeof count);
    }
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

RunLoop::RunLoop() : impl_(std::make_unique<Impl>()) {
  if (describeMainPending) return;
  describeMainPending = [impl = impl_.get()] {
    std::vector<std::string> lines;
    const double now = systemClock().now();
    std::lock_guard g(impl->mutex);
    for (const auto& task : impl->immediate) lines.push_back(maker(task));
    for (const auto& [key, item] : impl->timed) {
      char due[48];
      std::snprintf(due, sizeof due, ", due in %.3g s", key.due - now);
      lines.push_back(maker(item.task) + due);
    }
    return lines;
  };
}

std::vector<std::string> pendingItemsForTesting() {
  return describeMainPending ? describeMainPending() : std::vector<std::string>{};
}

RunLoop& RunLoop::main() {
  // Never destroyed: other threads may post while the process exits.
  static RunLoop* loop = new RunLoop;
  return *loop;
}

void RunLoop::post(Task task) {
  bool wake = false;
  {
    std::lock_guard g(impl_->mutex);
    impl_->immediate.push_back(std::move(task));
    wake = impl_->takeSleeping();
  }
  if (wake) impl_->wake();
}

void RunLoop::postAfter(double delay, Task task) {
  schedule(systemClock().now() + (delay > 0 ? delay : 0), true, std::move(task));
}

std::uint64_t RunLoop::schedule(double due, bool commonModes, Task task) {
  std::uint64_t id;
  bool wake = false;
  {
    std::lock_guard g(impl_->mutex);
    id = impl_->nextSeq++;
    TimedKey key{due, id};
    impl_->timed.emplace(key, TimedItem{commonModes, std::move(task)});
    impl_->keyOfId.emplace(id, key);
    wake = impl_->takeSleeping();
  }
  if (wake) impl_->wake();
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
  impl_->recordingStall([this] { impl_->pumpSources(); });
  std::size_t count = 0;
  Task task;
  while (impl_->takeNext(systemClock().now(), task)) {
    Task run = std::move(task);
    task = nullptr;
    impl_->recordingStall(run);
    ++count;
  }
  return count;
}

double RunLoopStallRecord::longestSeconds() { return longestStall; }

void RunLoopStallRecord::reset() { longestStall = 0; }

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
  bool stopped = false;
  return runTurns(done, timeoutSeconds, stopped);
}

bool RunLoop::runTurns(const std::function<bool()>& done, double timeoutSeconds, bool& stopped) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(timeoutSeconds));
  // A condition may be set by another thread without a post: look at it
  // again after a short sleep, longer while nothing happens.
  auto recheck = milliseconds(2);
  for (;;) {
    if (drain() > 0) recheck = milliseconds(2);
    if (done && done()) return true;
    if (impl_->stopRequested.exchange(false)) {
      stopped = true;
      return done ? done() : false;
    }
    const auto now = steady_clock::now();
    if (now >= deadline) return done ? done() : false;

    auto wakeAt = deadline;
    if (done) {
      wakeAt = std::min(wakeAt, now + recheck);
      recheck = std::min(recheck * 2, milliseconds(16));
    }
    if (!systemClock().isManual()) {
      double due = impl_->nextDue();
      if (due >= 0) {
        auto untilDue = duration_cast<steady_clock::duration>(duration<double>(due - systemClock().now()));
        if (now + untilDue < wakeAt) wakeAt = now + untilDue;
      }
    }
    impl_->sleepUntil(wakeAt);
  }
}

void RunLoop::runFor(double seconds) { runUntil(nullptr, seconds); }

void RunLoop::run() {
  bool stopped = false;
  while (!stopped) runTurns(nullptr, 3600.0, stopped);
}

void RunLoop::stop() {
  bool wake = false;
  {
    std::lock_guard g(impl_->mutex);
    impl_->stopRequested = true;
    wake = impl_->takeSleeping();
  }
  if (wake) impl_->wake();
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
  bool wake = false;
  {
    std::lock_guard g(impl_->mutex);
    impl_->mode = mode;
    wake = impl_->takeSleeping();
  }
  if (wake) impl_->wake();
}

RunLoopMode RunLoop::mode() const {
  std::lock_guard g(impl_->mutex);
  return impl_->mode;
}

// The main run loop belongs to the process's initial thread, whichever thread
// happens to reach RunLoop::main() first.
bool RunLoop::isMainThread() const { return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid(); }

std::uint64_t RunLoop::addExternalSource(ExternalSource source) {
  const std::uint64_t id = impl_->nextSourceId++;
  impl_->sources.emplace_back(id, std::make_shared<ExternalSource>(std::move(source)));
  return id;
}

void RunLoop::removeExternalSource(std::uint64_t id) {
  std::erase_if(impl_->sources, [id](const auto& entry) { return entry.first == id; });
}

double RunLoop::idleAhead() const {
  for (const auto& [id, source] : impl_->sources) {
    if (!source->quiet || !source->quiet()) return 0;
  }
  {
    std::lock_guard g(impl_->mutex);
    if (!impl_->immediate.empty()) return 0;
  }
  const double due = impl_->nextDue();
  if (due < 0) return std::numeric_limits<double>::infinity();
  return std::max(0.0, due - systemClock().now());
}

std::size_t RunLoop::pendingCountForTesting() const {
  std::lock_guard g(impl_->mutex);
  return impl_->immediate.size() + impl_->timed.size();
}

bool isMainThread() { return RunLoop::main().isMainThread(); }

}  // namespace kelvo
