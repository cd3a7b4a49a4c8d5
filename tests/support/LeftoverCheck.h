// The check every test program runs after each test (installed by TestMain):
// a test that, once its fixture is torn down, leaves a window, an alert or
// action sheet, a modal, a running timer, a pending main-queue job or a live
// screen behind fails, naming what it left. What was already there when the
// test started is not counted against it (an earlier test was failed for it).
// Before each test it also gives it a fresh sandbox and puts the process's
// shared settings (the clock, the screen) back as a new process has them,
// so that a test meets the process as it would alone.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvo::testing {

// One thing found alive: its identity (to tell it from what was there
// before the test) and how the failure names it.
struct Leftover {
  const void* identity;
  std::string description;
};

// What the probes found: the things left, and how many of the items waiting
// on the main run loop are the platform's own housekeeping (the layout pass
// of the next turn), not jobs a test left.
struct LeftoverScan {
  std::vector<Leftover> found;
  std::size_t housekeepingJobs = 0;
};

// Adds what one layer can find left behind (the screens' probe lives with
// the UI kit, so that programs without it need not link it).
using LeftoverProbe = std::function<void(LeftoverScan&)>;
void addLeftoverProbe(LeftoverProbe probe);

// Takes down what one layer's probe found left (given by identity), once the
// test has been failed for it, so that it cannot fail the tests after it.
using LeftoverSweep = std::function<void(const std::vector<const void*>& left)>;
void addLeftoverSweep(LeftoverSweep sweep);

// Puts one shared setting back as a new process has it; every reset runs
// before each test (a layer adds its own, as with the probes).
using StateReset = std::function<void()>;
void addStateReset(StateReset reset);

// What is left now that was not there at the last `noteStart`, one line each.
class LeftoverCheck : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& test) override;
  void OnTestEnd(const ::testing::TestInfo& test) override;

  // The snapshot a test starts from, and what was added since; public for
  // the check's own test.
  void noteStart();
  std::vector<std::string> leftoversSinceStart() const;
  // Takes down what was added since the last `noteStart`: the layers'
  // sweeps get what their probes found, and timers stop. Jobs already
  // queued on the main run loop stay.
  void takeDownLeftoversSinceStart() const;

 private:
  int testsStarted_ = 0;
  std::string bundleRootAtStart_;
  std::vector<const void*> before_;
  std::size_t jobsBefore_ = 0;
  std::vector<std::string> pendingBefore_;
};

}  // namespace kelvo::testing
