/*
 * Runs the countdown declared beside it and sets the code button's look for each phase of it.
 * start() resets the count and schedules a repeating one-second timer whose ticks go to
 * handleTick(). finish() and stop() both drop the timer, and a null timer is what isWaiting()
 * reads; only finish() also runs `end`.
 */
#include "settings/screen/form/SMSCodeWait.h"

#include <string>
#include <utility>

#include "platform/foundation/Timer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

SMSCodeWait::SMSCodeWait(Tick tick, End end) : tick_(std::move(tick)), end_(std::move(end)) {}

SMSCodeWait::~SMSCodeWait() { stop(); }

void SMSCodeWait::start() {
  stop();
  secondsLeft_ = kSeconds;
  // The timer lives no longer than this wait: stop() invalidates it, so the
  // block never outlives `this`.
  timer_ = Timer::scheduledTimer(1.0, true, [this](Timer&) { handleTick(); });
}

void SMSCodeWait::handleTick() {
  // From 60, the first tick reports 59 and the sixtieth reaches 0. That tick goes to finish()
  // instead of `tick`, so `tick` never hears 0.
  --secondsLeft_;
  if (secondsLeft_ <= 0) {
    finish();
  } else if (tick_) {
    tick_(secondsLeft_);
  }
}

void SMSCodeWait::finish() {
  // After stop() the timer is null, so a second finish(), or one after the count has ended, runs
  // nothing.
  if (!isWaiting()) return;
  stop();
  if (end_) end_();
}

void SMSCodeWait::stop() {
  // std::exchange nulls timer_ before invalidating it, so a second stop() finds nothing to do.
  if (auto timer = std::exchange(timer_, nullptr)) timer->invalidate();
}

namespace SMSCodeButton {

void lock(UIButton& button, const Skin& skin, std::int64_t seconds) {
  button.setUserInteractionEnabled(false);
  button.setBackgroundImage(UIImage::imageNamed(skin.lockedImage), UIControlStateNormal);
  showSeconds(button, seconds);
}

void showSeconds(UIButton& button, std::int64_t seconds) {
  button.setTitle(std::to_string(seconds) + "秒", UIControlStateNormal);
}

void unlock(UIButton& button, const Skin& skin) {
  button.setBackgroundImage(UIImage::imageNamed(skin.freeImage), UIControlStateNormal);
  button.setTitle(std::string(kGetCode), UIControlStateNormal);
  button.setUserInteractionEnabled(true);
}

}  // namespace SMSCodeButton
}  // namespace kelvo
