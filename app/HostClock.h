// The phone's clock in the host: real time, less the moments the host
// spends looking at the screen between a script's steps (writing it out,
// drawing a screenshot). A person sees the screen in no time: a recording
// running across steps, a toast's stay, an animation or a timer lasts as
// long as the script's steps say, however long the host takes over its
// pictures. And a simulated gesture's touches are as far apart as the
// gesture says, however long the host takes between them (see
// Clock::setCeiling). Thread-safe.
#pragma once

#include <mutex>
#include <optional>

#include "platform/foundation/Clock.h"

namespace kelvo::host {

class HostClock final : public Clock {
 public:
  // The monotonic scale of the real clock, standing still while held and
  // at a ceiling.
  double now() const override;
  // The wall date, as the real clock's.
  double date() const override;
  // Holds may nest; the time runs again when the last is let go.
  void hold();
  void letGo();
  bool setCeiling(double limit) override;
  void liftCeiling() override;

 private:
  // Requires mutex_. The time without the ceiling; and the time spent past
  // the ceiling dropped.
  double unceiled() const;
  void dropTimePastCeiling();

  mutable std::mutex mutex_;
  std::optional<double> ceiling_;
  int holds_ = 0;
  double heldSince_ = 0;  // real seconds, while held
  double heldInAll_ = 0;  // real seconds held before
};

// Makes the host's clock the process clock, once; a manual clock a test
// installed stays. Timers already set keep their times: the host's clock
// starts on the real clock's scale.
void useHostClock();

// While one lives, the phone's time stands still (when the host's clock is
// the process clock). Main thread; around work that does not turn the run
// loop.
class PhoneTimeHeld {
 public:
  PhoneTimeHeld();
  ~PhoneTimeHeld();
  PhoneTimeHeld(const PhoneTimeHeld&) = delete;
  PhoneTimeHeld& operator=(const PhoneTimeHeld&) = delete;

 private:
  HostClock* clock_ = nullptr;
};

}  // namespace kelvo::host
