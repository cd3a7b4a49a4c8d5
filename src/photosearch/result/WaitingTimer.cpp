/*
 * Moves a loading view's percentage with a repeating timer. Start resets the percentage and
 * schedules a tick only if none is running, each tick adds one, and stop cancels the timer and
 * shows 100. The timer's block holds the object weakly, so the timer does not keep it alive.
 */
#include "photosearch/result/WaitingTimer.h"

#include <utility>

#include "photosearch/result/OCRResultLoadingView.h"
#include "platform/foundation/Timer.h"

namespace kelvo {

WaitingTimer::~WaitingTimer() {
  if (timer_) timer_->invalidate();
}

void WaitingTimer::start() {
  cycleTime_ = kCycleTime;
  currentPercent_ = 0;
  if (!timer_) {
    std::weak_ptr<WaitingTimer> weak = weak_from_this();
    timer_ = Timer::scheduledTimer(cycleTime_, true, [weak](Timer&) {
      if (auto self = weak.lock()) self->updateFire();
    });
  }
  if (loadingView_) loadingView_->startAnimating();
  show();
}

void WaitingTimer::cancel() {
  // The member is cleared before invalidating, so a second cancel or the destructor finds no timer
  // to invalidate again.
  if (auto timer = std::exchange(timer_, nullptr)) timer->invalidate();
  if (loadingView_) loadingView_->stopAnimating();
}

void WaitingTimer::stop() {
  cancel();
  currentPercent_ = 100;
  show();
}

void WaitingTimer::updateFire() {
  // At 98 a tick gives 99 and cancels; a stray later tick leaves 99 as it is.
  if (currentPercent_ < kLastTickPercent) ++currentPercent_;
  // The tick that reaches 99 is the last: the picture stops with it.
  if (currentPercent_ >= kLastTickPercent) cancel();
  show();
}

void WaitingTimer::show() {
  if (loadingView_) loadingView_->setProgress(currentPercent_);
}

}  // namespace kelvo
