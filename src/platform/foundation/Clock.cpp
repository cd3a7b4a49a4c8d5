#include "platform/foundation/Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace kelvo {

double RealClock::now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double RealClock::date() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

struct ManualClock::State {
  mutable std::mutex mutex;
  double now = 0;
  double dateAtZero = 0;
};

ManualClock::ManualClock(double startDate) : state_(std::make_shared<State>()) {
  state_->dateAtZero = startDate;
}

double ManualClock::now() const {
  std::lock_guard g(state_->mutex);
  return state_->now;
}

double ManualClock::date() const {
  std::lock_guard g(state_->mutex);
  return state_->dateAtZero + state_->now;
}

void ManualClock::setNow(double t) {
  std::lock_guard g(state_->mutex);
  if (t > state_->now) state_->now = t;
}

void ManualClock::setDate(double date) {
  std::lock_guard g(state_->mutex);
  state_->dateAtZero = date - state_->now;
}

namespace {

// The installed clock is kept alive for the life of the process: threads may
// read it while the process exits.
std::atomic<Clock*>& installed() {
  static std::atomic<Clock*> clock{nullptr};
  return clock;
}

std::mutex& keepLock() {
  static auto* m = new std::mutex;
  return *m;
}

}  // namespace

Clock& systemClock() {
  Clock* c = installed().load(std::memory_order_acquire);
  if (c) return *c;
  static RealClock* real = new RealClock;
  return *real;
}

void installClock(std::shared_ptr<Clock> clock) {
  std::lock_guard g(keepLock());
  static auto* kept = new std::vector<std::shared_ptr<Clock>>;
  kept->push_back(clock);
  installed().store(clock.get(), std::memory_order_release);
}

std::shared_ptr<ManualClock> installManualClock(double startDate) {
  auto clock = std::make_shared<ManualClock>(startDate);
  installClock(clock);
  return clock;
}

double currentDate() { return systemClock().date(); }

}  // namespace kelvo
