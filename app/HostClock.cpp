#include "HostClock.h"

#include <algorithm>
#include <memory>

namespace kelvo::host {
namespace {

const RealClock& realClock() {
  static const auto* real = new RealClock;
  return *real;
}

// The host's clock once installed; null before.
HostClock*& installedHostClock() {
  static HostClock* clock = nullptr;
  return clock;
}

}  // namespace

double HostClock::unceiled() const { return (holds_ > 0 ? heldSince_ : realClock().now()) - heldInAll_; }

void HostClock::dropTimePastCeiling() {
  if (!ceiling_) return;
  const double over = unceiled() - *ceiling_;
  if (over > 0) heldInAll_ += over;
}

double HostClock::now() const {
  std::lock_guard lock(mutex_);
  const double t = unceiled();
  return ceiling_ ? std::min(t, *ceiling_) : t;
}

bool HostClock::setCeiling(double limit) {
  std::lock_guard lock(mutex_);
  dropTimePastCeiling();
  // Never below the time already shown: the clock does not go back.
  ceiling_ = std::max(limit, unceiled());
  return true;
}

void HostClock::liftCeiling() {
  std::lock_guard lock(mutex_);
  dropTimePastCeiling();
  ceiling_.reset();
}

double HostClock::date() const { return realClock().date(); }

void HostClock::hold() {
  std::lock_guard lock(mutex_);
  if (holds_++ == 0) heldSince_ = realClock().now();
}

void HostClock::letGo() {
  std::lock_guard lock(mutex_);
  if (holds_ == 0) return;
  if (--holds_ == 0) heldInAll_ += realClock().now() - heldSince_;
}

void useHostClock() {
  if (installedHostClock() || systemClock().isManual()) return;
  auto clock = std::make_shared<HostClock>();
  installedHostClock() = clock.get();
  installClock(std::move(clock));
}

PhoneTimeHeld::PhoneTimeHeld() {
  HostClock* clock = installedHostClock();
  if (clock && &systemClock() == clock) {
    clock_ = clock;
    clock_->hold();
  }
}

PhoneTimeHeld::~PhoneTimeHeld() {
  if (clock_) clock_->letGo();
}

}  // namespace kelvo::host
