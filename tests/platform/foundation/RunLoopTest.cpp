#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/DispatchTesting.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Timer.h"

namespace kelvo {
namespace {

// For the tests of real time: the process's own clock, whatever clock an
// earlier test installed.
void useRealClock() { installClock(std::make_shared<RealClock>()); }

TEST(RunLoop, EqualDueTimesRunInSchedulingOrder) {
  installManualClock();
  auto& loop = RunLoop::main();
  std::vector<std::string> order;
  loop.postAfter(2, [&] { order.push_back("a"); });
  loop.postAfter(1, [&] { order.push_back("b"); });
  loop.postAfter(2, [&] { order.push_back("c"); });
  loop.postAfter(1, [&] { order.push_back("d"); });
  loop.post([&] { order.push_back("now"); });
  loop.advance(2);
  EXPECT_EQ(order, (std::vector<std::string>{"now", "b", "d", "a", "c"}));
}

TEST(RunLoop, AdvanceFiresOnlyWhatIsDueAndSetsTheClockToEachDueTime) {
  auto clock = installManualClock();
  auto& loop = RunLoop::main();
  std::vector<double> seen;
  loop.postAfter(1, [&] { seen.push_back(clock->now()); });
  loop.postAfter(3, [&] { seen.push_back(clock->now()); });
  loop.advance(2.5);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_DOUBLE_EQ(seen[0], 1.0);
  EXPECT_DOUBLE_EQ(clock->now(), 2.5);
  loop.advance(0.5);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_DOUBLE_EQ(seen[1], 3.0);
}

TEST(RunLoop, WorkPostedDuringAnAdvanceRunsInTheSameAdvance) {
  installManualClock();
  auto& loop = RunLoop::main();
  int chained = 0;
  loop.postAfter(1, [&] {
    loop.postAfter(1, [&] { ++chained; });
  });
  loop.advance(2);
  EXPECT_EQ(chained, 1);
}

TEST(RunLoop, AdvanceWithoutAManualClockRaises) {
  useRealClock();
  EXPECT_THROW(RunLoop::main().advance(1), Exception);
}

TEST(RunLoop, RunUntilPumpsCompletionsFromOtherThreads) {
  useRealClock();
  std::atomic<bool> ranOnMain{false};
  dispatchGlobalAsync([&] {
    dispatchMainAsync([&] { ranOnMain = isMainThread(); });
  });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return ranOnMain.load(); }, 10));
}

TEST(RunLoop, RunUntilGivesUpAfterItsTimeout) {
  useRealClock();
  EXPECT_FALSE(RunLoop::main().runUntil([] { return false; }, 0.05));
}

TEST(RunLoop, RealClockTimedItemsFireWhileRunning) {
  useRealClock();
  bool fired = false;
  RunLoop::main().postAfter(0.01, [&] { fired = true; });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return fired; }, 10));
}

// Runs the main loop until it is stopped; a stop that went missing would
// leave run() waiting for ever, so a watchdog ends such a run and says so.
bool runReturnedByItsOwnStop() {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::atomic<bool> rescued{false};
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (!finished.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
      rescued = true;
      RunLoop::main().stop();
    }
  });
  RunLoop::main().run();
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  finished.notify_all();
  watchdog.join();
  return !rescued;
}

TEST(RunLoop, AStopBeforeTheLoopRunsEndsTheNextRun) {
  useRealClock();
  RunLoop::main().stop();
  EXPECT_TRUE(runReturnedByItsOwnStop());
  // Taken by that run: a later run waits for a stop of its own.
  bool ranBeforeStop = false;
  RunLoop::main().post([&] {
    ranBeforeStop = true;
    RunLoop::main().stop();
  });
  EXPECT_TRUE(runReturnedByItsOwnStop());
  EXPECT_TRUE(ranBeforeStop);
}

TEST(RunLoop, StopsFromAnotherThreadEachEndTheirRun) {
  useRealClock();
  // The stopping thread races the loop's start and its waiting: every stop,
  // early or late, must end exactly the run it was meant for.
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::thread stopper([] { RunLoop::main().stop(); });
    const bool returned = runReturnedByItsOwnStop();
    stopper.join();
    ASSERT_TRUE(returned);
  }
}

TEST(RunLoop, AnIdleLoopSleepsInsteadOfTurning) {
  useRealClock();
  // Every turn pumps the external sources, so the pump counts the turns.
  int turns = 0;
  const auto id = RunLoop::main().addExternalSource({[&] { ++turns; }, -1, nullptr, nullptr});
  RunLoop::main().runFor(0.1);
  RunLoop::main().removeExternalSource(id);
  EXPECT_LE(turns, 3);
}

// Posts race sleeps that end by their own time: a wake-up that comes as a
// sleep ends is kept for the next sleep and taken back there, so every post
// runs and the loop, once idle, sleeps again rather than turning.
TEST(RunLoop, WakeUpsRacingTheEndOfASleepAreHeardAndThenTakenBack) {
  useRealClock();
  // Sleeps of half a millisecond at most, so most posts meet a sleep that
  // is ending or has just ended.
  const auto bound = RunLoop::main().addExternalSource({nullptr, -1, [] { return 0.0005; }, nullptr});
  constexpr int kPosts = 300;
  std::atomic<int> ran{0};
  std::thread poster([&] {
    for (int i = 0; i < kPosts; ++i) {
      // One at a time: the next post waits until the loop ran this one.
      RunLoop::main().post([&ran] { ++ran; });
      while (ran.load() <= i) std::this_thread::yield();
    }
  });
  const bool all = RunLoop::main().runUntil([&] { return ran.load() == kPosts; }, 30);
  poster.join();
  RunLoop::main().removeExternalSource(bound);
  ASSERT_TRUE(all) << ran.load() << " of " << kPosts << " posts ran";

  int turns = 0;
  const auto counter = RunLoop::main().addExternalSource({[&] { ++turns; }, -1, nullptr, nullptr});
  RunLoop::main().runFor(0.1);
  RunLoop::main().removeExternalSource(counter);
  EXPECT_LE(turns, 3) << "a wake-up left behind keeps the idle loop turning";
}

TEST(RunLoop, AnIdleRunWakesForItsNextTimer) {
  useRealClock();
  RunLoop::main().postAfter(0.02, [] { RunLoop::main().stop(); });
  EXPECT_TRUE(runReturnedByItsOwnStop());
}

TEST(RunLoop, InputOnAnExternalSourceWakesTheLoopToPumpIt) {
  useRealClock();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string received;
  const auto id = RunLoop::main().addExternalSource({[&] {
                                                      char c;
                                                      while (::read(fds[0], &c, 1) == 1) received += c;
                                                      if (received == "go") RunLoop::main().stop();
                                                    },
                                                    fds[0], nullptr, nullptr});
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  std::thread writer([&] { ASSERT_EQ(::write(fds[1], "go", 2), 2); });
  EXPECT_TRUE(runReturnedByItsOwnStop());
  writer.join();
  RunLoop::main().removeExternalSource(id);
  ::close(fds[0]);
  ::close(fds[1]);
  EXPECT_EQ(received, "go");
}

TEST(RunLoop, AnExternalSourceBoundsTheIdleSleepAndMayRemoveItself) {
  useRealClock();
  int pumps = 0;
  std::uint64_t id = 0;
  id = RunLoop::main().addExternalSource({[&] {
                                            if (++pumps < 3) return;
                                            RunLoop::main().removeExternalSource(id);
                                            RunLoop::main().stop();
                                          },
                                          -1, [] { return 0.005; }, nullptr});
  EXPECT_TRUE(runReturnedByItsOwnStop());
  EXPECT_EQ(pumps, 3);
  RunLoop::main().drain();
  EXPECT_EQ(pumps, 3);
}

TEST(RunLoop, IdleAheadIsTheTimeToTheNextItemAndNoneWhileItCannotTell) {
  installManualClock();
  auto& loop = RunLoop::main();
  loop.drain();
  loop.advance(0);
  EXPECT_EQ(loop.idleAhead(), std::numeric_limits<double>::infinity());
  auto later = Timer::scheduledTimer(2, false, [](Timer&) {});
  loop.postAfter(0.5, [] {});
  EXPECT_DOUBLE_EQ(loop.idleAhead(), 0.5);
  loop.post([] {});
  EXPECT_EQ(loop.idleAhead(), 0);
  loop.advance(0.5);
  EXPECT_DOUBLE_EQ(loop.idleAhead(), 1.5);
  // A timer for the default mode only does not stir a tracking loop.
  loop.setMode(RunLoopMode::Tracking);
  EXPECT_EQ(loop.idleAhead(), std::numeric_limits<double>::infinity());
  loop.setMode(RunLoopMode::Default);
  // Another event loop served from this one may have work at any time.
  const std::uint64_t source = loop.addExternalSource({[] {}, -1, nullptr, nullptr});
  EXPECT_EQ(loop.idleAhead(), 0);
  loop.removeExternalSource(source);
  // Unless it says it is quiet, for as long as it says so.
  bool quiet = true;
  const std::uint64_t warming = loop.addExternalSource({[] {}, -1, nullptr, [&] { return quiet; }});
  EXPECT_DOUBLE_EQ(loop.idleAhead(), 1.5);
  quiet = false;
  EXPECT_EQ(loop.idleAhead(), 0);
  loop.removeExternalSource(warming);
  later->invalidate();
  EXPECT_EQ(loop.idleAhead(), std::numeric_limits<double>::infinity());
}

TEST(Timer, RepeatingTimerFiresOncePerElapsedInterval) {
  installManualClock();
  int fired = 0;
  auto timer = Timer::scheduledTimer(10, true, [&](Timer&) { ++fired; });
  RunLoop::main().advance(35);
  EXPECT_EQ(fired, 3);
  EXPECT_TRUE(timer->isValid());
  timer->invalidate();
  RunLoop::main().advance(100);
  EXPECT_EQ(fired, 3);
}

TEST(Timer, FireRunsNowWithoutMovingTheSchedule) {
  auto clock = installManualClock();
  std::vector<double> at;
  auto timer = Timer::scheduledTimer(10, true, [&](Timer&) { at.push_back(clock->now()); });
  RunLoop::main().advance(4);
  timer->fire();
  RunLoop::main().advance(6);
  EXPECT_EQ(at, (std::vector<double>{4, 10}));
  timer->invalidate();
}

TEST(Timer, NonRepeatingTimerInvalidatesAfterFiringEvenWhenFiredByHand) {
  installManualClock();
  int fired = 0;
  auto once = Timer::scheduledTimer(5, false, [&](Timer&) { ++fired; });
  once->fire();
  EXPECT_FALSE(once->isValid());
  RunLoop::main().advance(10);
  EXPECT_EQ(fired, 1);

  auto scheduled = Timer::scheduledTimer(5, false, [&](Timer&) { ++fired; });
  RunLoop::main().advance(10);
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(scheduled->isValid());
}

TEST(Timer, TheLoopKeepsAScheduledTimerAliveUntilInvalidated) {
  installManualClock();
  int fired = 0;
  std::weak_ptr<Timer> weak = Timer::scheduledTimer(1, true, [&](Timer& t) {
    if (++fired == 2) t.invalidate();
  });
  RunLoop::main().advance(5);
  EXPECT_EQ(fired, 2);
  EXPECT_TRUE(weak.expired());
}

TEST(Timer, DefaultModeTimersWaitWhileTrackingButDispatchedBlocksRun) {
  installManualClock();
  auto& loop = RunLoop::main();
  int timerFired = 0, commonFired = 0, dispatched = 0;
  auto timer = Timer::scheduledTimer(1, false, [&](Timer&) { ++timerFired; });
  auto common = Timer::scheduledTimer(1, false, [&](Timer&) { ++commonFired; }, true);
  loop.postAfter(1, [&] { ++dispatched; });
  loop.setMode(RunLoopMode::Tracking);
  loop.advance(2);
  EXPECT_EQ(timerFired, 0);
  EXPECT_EQ(commonFired, 1);
  EXPECT_EQ(dispatched, 1);
  loop.setMode(RunLoopMode::Default);
  loop.drain();
  EXPECT_EQ(timerFired, 1);
}

TEST(Timer, SetFireDateReschedules) {
  auto clock = installManualClock();
  int fired = 0;
  auto timer = Timer::scheduledTimer(100, false, [&](Timer&) { ++fired; });
  timer->setFireDate(clock->now() + 1);
  RunLoop::main().advance(1);
  EXPECT_EQ(fired, 1);
}

TEST(SerialQueue, RunsBlocksOneAtATimeInOrder) {
  SerialQueue queue("test.serial");
  std::vector<int> order;
  for (int i = 0; i < 50; ++i) queue.async([&order, i] { order.push_back(i); });
  bool onQueue = false;
  queue.sync([&] { onQueue = queue.isCurrent(); });
  EXPECT_TRUE(onQueue);
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
}

// An idle queue runs a sync block on the caller's thread, and holds off its
// own blocks until that block is done.
TEST(SerialQueue, ASyncBlockOnAnIdleQueueRunsInPlaceAndHoldsTheQueue) {
  SerialQueue queue("test.inline");
  std::mutex mutex;
  std::vector<std::string> order;
  const auto note = [&](const char* what) {
    std::lock_guard lock(mutex);
    order.emplace_back(what);
  };
  std::thread::id ranOn;
  bool onQueue = false;
  queue.sync([&] {
    ranOn = std::this_thread::get_id();
    onQueue = queue.isCurrent();
    queue.async([&] { note("queued meanwhile"); });
    // Time for the queue's thread to run that block, were it free to.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    note("sync block ends");
  });
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(onQueue);
  EXPECT_FALSE(queue.isCurrent());
  queue.sync([] {});
  EXPECT_EQ(order, (std::vector<std::string>{"sync block ends", "queued meanwhile"}));

  // A throwing block lets the queue go.
  EXPECT_THROW(queue.sync([] { throw std::runtime_error("thrown"); }), std::runtime_error);
  bool after = false;
  queue.sync([&] { after = true; });
  EXPECT_TRUE(after);
}

// Serial queues run on the global pool's workers. A pool whose every worker
// waits for a serial queue's block still runs that block (on one more
// worker), as it runs a queue's sync onto another queue.
TEST(SerialQueue, RunsWhenEveryWorkerOfThePoolWaitsForIt) {
  useRealClock();
  const int workers = static_cast<int>(std::max(4u, std::thread::hardware_concurrency()));
  std::atomic<bool> ran{false};
  std::atomic<int> finished{0};
  std::atomic<int> waiting{0};
  for (int i = 0; i < workers; ++i) {
    dispatchGlobalAsync([&] {
      ++waiting;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!ran.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      ++finished;
    });
  }
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return waiting.load() == workers; }, 30));
  SerialQueue first("test.first");
  SerialQueue second("test.second");
  first.async([&] { second.sync([&] { ran = true; }); });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return finished.load() == workers; }, 60));
  EXPECT_TRUE(ran.load());
  EXPECT_TRUE(RunLoop::main().runUntil([] { return globalQueueBusyCountForTesting() == 0; }, 30));
}

// Blocks that each wait (at most 20 s) until `count` of them have
// started: each sees all the others only when all run at once.
class MeetingBlocks {
 public:
  explicit MeetingBlocks(int count) : count_(count) {}

  DispatchBlock block() {
    return [this] {
      ++started_;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (started_.load() < count_ && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      if (started_.load() >= count_) ++sawAll_;
      ++finished_;
    };
  }
  bool allFinished() const { return finished_.load() == count_; }
  int sawAll() const { return sawAll_.load(); }

 private:
  const int count_;
  std::atomic<int> started_{0};
  std::atomic<int> sawAll_{0};
  std::atomic<int> finished_{0};
};

// The pool starts its workers as blocks come: blocks that wait for each
// other still all run at once, whether queued in a burst or one from
// another, up to the fewest workers the pool allows.
TEST(GlobalQueue, BlocksThatWaitForEachOtherAllRunAtOnce) {
  useRealClock();
  constexpr int kBlocks = 4;
  struct Round {
    const char* name;
    bool chained;  // each block queues the next before it waits
  };
  for (const Round round : {Round{"chained", true}, Round{"burst", false}}) {
    SCOPED_TRACE(round.name);
    MeetingBlocks blocks(kBlocks);
    std::function<void(int)> queueChain = [&](int left) {
      dispatchGlobalAsync([&, left, block = blocks.block()] {
        if (left > 1) queueChain(left - 1);
        block();
      });
    };
    if (round.chained) {
      queueChain(kBlocks);
    } else {
      for (int i = 0; i < kBlocks; ++i) dispatchGlobalAsync(blocks.block());
    }
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return blocks.allFinished(); }, 60));
    EXPECT_EQ(blocks.sawAll(), kBlocks);
  }
  EXPECT_TRUE(RunLoop::main().runUntil([] { return globalQueueBusyCountForTesting() == 0; }, 30));
}

// Workers started ahead take the blocks queued later: as many blocks as the
// pool's limit, waiting for each other, all run at once and no worker is
// started for them.
TEST(GlobalQueue, WorkersStartedAheadTakeLaterBlocks) {
  useRealClock();
  const int limit = static_cast<int>(std::max(4u, std::thread::hardware_concurrency()));
  startGlobalQueueWorkers();
  const std::size_t workers = globalQueueWorkerCountForTesting();
  ASSERT_GE(workers, static_cast<std::size_t>(limit));
  MeetingBlocks blocks(limit);
  for (int i = 0; i < limit; ++i) dispatchGlobalAsync(blocks.block());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return blocks.allFinished(); }, 60));
  EXPECT_EQ(blocks.sawAll(), limit);
  EXPECT_EQ(globalQueueWorkerCountForTesting(), workers);
  EXPECT_TRUE(RunLoop::main().runUntil([] { return globalQueueBusyCountForTesting() == 0; }, 30));
}

TEST(ManualClock, DateMovesWithTheClock) {
  auto clock = installManualClock(1000);
  RunLoop::main().advance(60);
  EXPECT_DOUBLE_EQ(currentDate(), 1060);
  clock->setDate(5000);
  EXPECT_DOUBLE_EQ(currentDate(), 5000);
}

}  // namespace
}  // namespace kelvo
