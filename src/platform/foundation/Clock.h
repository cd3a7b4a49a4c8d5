// The one clock of the process. The run loop schedules against `now()`
// (seconds on a monotonic scale); `date()` is the wall date (seconds since
// 1970-01-01 UTC) that the client reads as "now". Tests install a
// ManualClock, which only moves when told (see RunLoop::advance).
// Thread-safe.
#pragma once

#include <memory>

namespace kelvo {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds; never goes back.
  virtual double now() const = 0;
  // Seconds since 1970-01-01 00:00:00 UTC.
  virtual double date() const = 0;
  virtual bool isManual() const { return false; }
  // A ceiling on now(), for simulated touches on a real clock: a gesture's
  // own timing is the phone's, whatever the process does between its
  // touches. While a ceiling is set, now() does not pass it; the time spent
  // beyond it is dropped, not caught up, when it is raised or lifted, so
  // the clock goes on from the ceiling. Returns false from a clock that
  // takes no ceiling (the bare real clock, which follows the processor's
  // time only, and a manual clock, which moves only when told anyway).
  virtual bool setCeiling(double /*limit*/) { return false; }
  virtual void liftCeiling() {}
};

class RealClock final : public Clock {
 public:
  double now() const override;
  double date() const override;
};

// A clock that stands still until advanced. Its date starts at `startDate`
// and moves with `now`.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double startDate = 1.7e9);
  double now() const override;
  double date() const override;
  bool isManual() const override { return true; }
  // Moves the clock forward to `t` (never back). Used by RunLoop::advance.
  void setNow(double t);
  // Sets the wall date without moving the monotonic scale (a user changing
  // the phone's date).
  void setDate(double date);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The process clock (a RealClock until one is installed).
Clock& systemClock();
// Installs `clock` as the process clock. Requires: nothing is scheduled yet
// (called at the start of a test or of the host).
void installClock(std::shared_ptr<Clock> clock);
// Installs and returns a ManualClock.
std::shared_ptr<ManualClock> installManualClock(double startDate = 1.7e9);

// Shorthand for systemClock().date().
double currentDate();

}  // namespace kelvo
