#include "platform/foundation/Timer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TimerTesting.h"

namespace kelvo {

namespace {

// The scheduled timers not yet invalidated (each kept alive by the loop).
// Never destroyed: a timer invalidated by another static's end still
// reaches it.
std::vector<Timer*>& runningTimers() {
  static auto* timers = new std::vector<Timer*>();
  return *timers;
}

}  // namespace

std::vector<std::shared_ptr<Timer>> runningTimersForTesting() {
  std::vector<std::shared_ptr<Timer>> timers;
  for (Timer* timer : runningTimers()) timers.push_back(timer->shared_from_this());
  return timers;
}

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Block block, bool commonModes) {
  std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(block), commonModes));
  timer->fireDate_ = systemClock().now() + timer->interval_;
  // The run loop keeps a scheduled timer alive until it is invalidated.
  timer->retainedByLoop_ = timer;
  runningTimers().push_back(timer.get());
  timer->arm();
  return timer;
}

Timer::Timer(double interval, bool repeats, Block block, bool commonModes)
    // The platform treats a non-positive interval as 0.1 ms.
    : interval_(interval > 0 ? interval : 0.0001),
      repeats_(repeats),
      commonModes_(commonModes),
      block_(std::move(block)) {}

Timer::~Timer() {
  if (scheduled_) RunLoop::main().cancel(scheduled_);
}

void Timer::arm() {
  if (scheduled_) RunLoop::main().cancel(scheduled_);
  std::weak_ptr<Timer> weak = weak_from_this();
  scheduled_ = RunLoop::main().schedule(fireDate_, commonModes_, [weak] {
    if (auto t = weak.lock()) t->onDue();
  });
}

void Timer::onDue() {
  scheduled_ = 0;
  if (!valid_) return;
  auto self = shared_from_this();  // the block may invalidate and drop the last reference
  if (repeats_) {
    // Skip fire dates that were missed while the loop was busy.
    const double now = systemClock().now();
    double next = fireDate_ + interval_;
    if (next <= now) next += std::floor((now - next) / interval_ + 1) * interval_;
    fireDate_ = next;
    arm();
  }
  Block block = block_;
  if (block) block(*this);
  if (!repeats_) invalidate();
}

void Timer::fire() {
  if (!valid_) return;
  auto self = shared_from_this();
  Block block = block_;
  if (block) block(*this);
  if (!repeats_) invalidate();
}

void Timer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  if (retainedByLoop_) std::erase(runningTimers(), this);
  if (scheduled_) {
    RunLoop::main().cancel(scheduled_);
    scheduled_ = 0;
  }
  Block dropped = std::exchange(block_, nullptr);
  auto keep = std::exchange(retainedByLoop_, nullptr);  // may be the last reference
}

void Timer::setFireDate(double date) {
  if (!valid_) return;
  fireDate_ = date;
  arm();
}

}  // namespace kelvo
