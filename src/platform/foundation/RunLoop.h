// The main run loop: the one thread where screens, managers, services and
// result handlers run. Work arrives from any thread through `post` /
// `postAfter` (the main dispatch queue) and from timers scheduled on it.
//
// Order: items due at the same time run in the order they were scheduled;
// immediate posts run before timed items that fall due in the same turn.
// Modes: while a scroll view tracks a drag the UI layer sets Tracking; timers
// of the default mode then wait, while dispatched blocks and common-mode timers
// still run.
//
// With a ManualClock, `advance` fires what falls due in time order, setting
// the clock to each item's due time, and never sleeps. Real I/O completions
// are pumped with `runUntil(condition, seconds)`.
//
// Idle, the loop sleeps until its next timer, a post, a stop or input on an
// external source's file descriptor; it never polls on a fixed period.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kelvo {

enum class RunLoopMode { Default, Tracking };

class RunLoop {
 public:
  using Task = std::function<void()>;

  // The main run loop; it belongs to the process's initial thread.
  static RunLoop& main();

  // Any thread. Runs `task` on a later turn of the loop.
  void post(Task task);
  // Any thread. Runs `task` once `delay` seconds have passed on the clock
  // (in every mode, like a dispatched block).
  void postAfter(double delay, Task task);

  // Main thread. Runs what is ready now without waiting; returns how many
  // items ran.
  std::size_t drain();
  // Main thread. Runs the loop until `done()` holds or `timeoutSeconds` of real
  // time pass; returns done(). `done` is checked after every item and, while
  // idle, every few milliseconds (backing off to a few tens), so it may watch
  // state set by other threads; a thread that also posts is seen at once. Timers fire
  // as the clock reaches them (with a manual clock only what is already due).
  bool runUntil(const std::function<bool()>& done, double timeoutSeconds);
  // Main thread. Runs the loop for `seconds` of real time.
  void runFor(double seconds);
  // Main thread. Runs until `stop()`.
  void run();
  // Any thread. Makes the running `run` or `runUntil` return at its next
  // turn; when none is running, the next one to start returns at once. Each
  // stop ends one run.
  void stop();

  // Main thread; requires a ManualClock. Moves the clock forward by `seconds`,
  // running every item that falls due on the way, in order.
  void advance(double seconds);

  void setMode(RunLoopMode mode);
  RunLoopMode mode() const;

  bool isMainThread() const;

  // Scheduling used by Timer; `commonModes` items also fire while tracking.
  // Returns an id for `cancel`.
  std::uint64_t schedule(double due, bool commonModes, Task task);
  void cancel(std::uint64_t id);

  // Another event loop served from this one (a toolkit's main context, say).
  // Each turn of the loop calls `pump`, which must not block; while the loop
  // sleeps it also wakes when `wakeFd` becomes readable, and it sleeps no
  // longer than `maxWait()` seconds (negative: no limit) so the other loop's
  // own timers are served. Several descriptors can be joined into one with
  // epoll. Main thread only; a source may remove itself from its pump.
  // While `quiet` (null: never) says true, nothing the other loop has coming
  // is work this loop's waiters wait for (an engine warming up with no page
  // open, say): idleAhead() then looks past the source.
  struct ExternalSource {
    std::function<void()> pump;
    int wakeFd = -1;
    std::function<double()> maxWait;
    std::function<bool()> quiet;
  };
  std::uint64_t addExternalSource(ExternalSource source);
  void removeExternalSource(std::uint64_t id);

  // Main thread. How long the loop would stay idle if nothing new came in:
  // 0 with an item posted, else the time to the earliest timed item the mode
  // allows (infinity with none). 0 as well while another event loop is served
  // from this one, whose coming work this loop cannot see, unless that
  // source says it is quiet.
  double idleAhead() const;

  // Number of items waiting (immediate and timed); for tests.
  std::size_t pendingCountForTesting() const;

 private:
  RunLoop();
  // runUntil's turns; `stopped` is set when a stop request ended them.
  bool runTurns(const std::function<bool()>& done, double timeoutSeconds, bool& stopped);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

bool isMainThread();

}  // namespace kelvo
