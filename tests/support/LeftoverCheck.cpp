#include "support/LeftoverCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchTesting.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopTesting.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/TimerTesting.h"
#include "platform/net/NetworkThread.h"
#include "support/TestSandbox.h"

namespace kelvo::testing {

namespace {

// Long enough for a busy machine's save; a queue still busy after it is
// left to the look below.
constexpr double kSerialQueueSettleSeconds = 10;
constexpr double kTransferSettleSeconds = 2;

std::vector<LeftoverProbe>& probes() {
  static std::vector<LeftoverProbe> list;
  return list;
}

std::vector<LeftoverSweep>& sweeps() {
  static std::vector<LeftoverSweep> list;
  return list;
}

std::vector<StateReset>& resets() {
  static std::vector<StateReset> list;
  return list;
}

// A test that set the clock by hand leaves the next one the clock of a new
// process (whose waits on real time would otherwise never end).
void useRealClock() {
  if (!systemClock().isManual()) return;
  static const auto real = std::make_shared<RealClock>();
  installClock(real);
}

void collectTimers(std::vector<Leftover>& found) {
  for (const auto& timer : runningTimersForTesting()) {
    std::ostringstream text;
    text << "a running timer (" << (timer->repeats() ? "every " : "once, after ") << timer->timeInterval() << " s)";
    found.push_back({timer.get(), text.str()});
  }
}

LeftoverScan scanAll() {
  LeftoverScan scan;
  for (const auto& probe : probes()) probe(scan);
  collectTimers(scan.found);
  return scan;
}

// Items waiting on the main run loop that are neither a running timer's
// next firing nor housekeeping: posted blocks, delayed blocks, animation
// and gesture deadlines.
std::size_t pendingJobs(const LeftoverScan& scan) {
  const std::size_t pending = RunLoop::main().pendingCountForTesting();
  const std::size_t known = runningTimersForTesting().size() + scan.housekeepingJobs;
  return pending > known ? pending - known : 0;
}

// The makers of the waiting items, without their due times, so that a job
// there at the start is told from one the test added.
std::vector<std::string> pendingMakers() {
  std::vector<std::string> makers;
  for (auto line : pendingItemsForTesting()) {
    if (const auto due = line.rfind(", due in "); due != std::string::npos) line.erase(due);
    makers.push_back(std::move(line));
  }
  return makers;
}

// What was added to the main run loop since `before` (a running timer's
// next firing aside), with due times: where the jobs a test left came from.
std::vector<std::string> addedPendingItems(std::vector<std::string> before) {
  std::vector<std::string> added;
  for (const auto& line : pendingItemsForTesting()) {
    std::string maker = line.substr(0, line.rfind(", due in "));
    if (maker.rfind("kelvo::Timer::", 0) == 0) continue;
    if (const auto seen = std::find(before.begin(), before.end(), maker); seen != before.end()) {
      before.erase(seen);
      continue;
    }
    added.push_back(line);
  }
  return added;
}

}  // namespace

void addLeftoverProbe(LeftoverProbe probe) { probes().push_back(std::move(probe)); }

void addLeftoverSweep(LeftoverSweep sweep) { sweeps().push_back(std::move(sweep)); }

void addStateReset(StateReset reset) { resets().push_back(std::move(reset)); }

void LeftoverCheck::noteStart() {
  before_.clear();
  const auto scan = scanAll();
  for (const auto& f : scan.found) before_.push_back(f.identity);
  jobsBefore_ = pendingJobs(scan);
  pendingBefore_ = pendingMakers();
}

std::vector<std::string> LeftoverCheck::leftoversSinceStart() const {
  std::vector<std::string> left;
  const auto scan = scanAll();
  for (const auto& f : scan.found) {
    if (std::find(before_.begin(), before_.end(), f.identity) == before_.end()) left.push_back(f.description);
  }
  const std::size_t jobs = pendingJobs(scan);
  if (jobs > jobsBefore_) {
    const std::size_t added = jobs - jobsBefore_;
    std::string line = std::to_string(added) + (added == 1 ? " pending main-queue job" : " pending main-queue jobs");
    // Alike items once, with their number.
    std::vector<std::pair<std::string, int>> items;
    for (const auto& item : addedPendingItems(pendingBefore_)) {
      auto same = std::find_if(items.begin(), items.end(), [&](const auto& seen) { return seen.first == item; });
      if (same == items.end()) {
        items.emplace_back(item, 1);
      } else {
        ++same->second;
      }
    }
    for (const auto& [item, times] : items) {
      line += "\n    " + (times > 1 ? std::to_string(times) + " × " : std::string()) + item;
    }
    left.push_back(line);
  }
  return left;
}

void LeftoverCheck::takeDownLeftoversSinceStart() const {
  std::vector<const void*> left;
  for (const auto& f : scanAll().found) {
    if (std::find(before_.begin(), before_.end(), f.identity) == before_.end()) left.push_back(f.identity);
  }
  for (const auto& sweep : sweeps()) sweep(left);
  for (const auto& timer : runningTimersForTesting()) timer->invalidate();
  RunLoop::main().drain();
}

void LeftoverCheck::OnTestStart(const ::testing::TestInfo&) {
  // The first test has the sandbox TestMain made; each later one a new
  // installation's, as if it ran alone.
  if (testsStarted_++ > 0) createSandbox();
  useRealClock();
  for (const auto& reset : resets()) reset();
  bundleRootAtStart_ = Sandbox::bundleRoot();
  noteStart();
}

void LeftoverCheck::OnTestEnd(const ::testing::TestInfo& test) {
  // A test that points the bundle at a folder of its own leaves the next
  // test of the process the bundle the process began with.
  Sandbox::setBundleRoot(bundleRootAtStart_);
  if (test.result() == nullptr || test.result()->Skipped()) return;
  // The turn the test ended in runs to its end (the stop calls of the
  // animations its teardown cut short, the defaults' write of the turn):
  // what it posts for later, or leaves up, is the test's.
  RunLoop::main().drain();
  // Work the test handed to a serial queue (an analytics save, say) may
  // still post its follow-up, such as the defaults' write, to the main
  // queue: that lands before the look, not in the next test.
  if (serialQueueBusyCountForTesting() > 0) {
    RunLoop::main().runUntil([] { return serialQueueBusyCountForTesting() == 0; }, kSerialQueueSettleSeconds);
    RunLoop::main().drain();
  }
  // So may a transfer it started whose end is on its way from the network
  // thread: its completion lands here, not in the next test. One left
  // hanging is waited for a little, then counted as the test's.
  if (auto* network = NetworkThread::sharedIfStarted(); network && network->inFlightCountForTesting() > 0) {
    RunLoop::main().runUntil([&] { return network->inFlightCountForTesting() == 0; }, kTransferSettleSeconds);
    RunLoop::main().drain();
  }
  const auto left = leftoversSinceStart();
  if (left.empty()) return;
  std::string message = "The test left behind (after its teardown):";
  for (const auto& line : left) message += "\n  " + line;
  // Where each test runs in a process of its own, what it leaves cannot
  // reach another test: there the check names it without failing the test
  // until the program's tests are mended to run together.
  const char* mode = std::getenv("KELVO_LEFTOVERS");
  if (mode && std::string_view(mode) == "report") {
    std::fprintf(stderr, "[ LEFTOVER ] %s.%s: %s\n", test.test_suite_name(), test.name(), message.c_str());
  } else {
    ADD_FAILURE() << message;
  }
  // An alert left up or a timer left running would meet the tests that
  // follow; the test has been failed for them once.
  takeDownLeftoversSinceStart();
}

}  // namespace kelvo::testing
