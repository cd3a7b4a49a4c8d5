// The wait after an SMS code was asked for: 60 seconds counted down by a
// repeating one-second timer on the main run loop. The owner locks its code
// button as it starts the wait; `tick` hears the seconds left each second
// while some are left, and `end` runs when the count reaches 0 or the wait
// is ended early with finish(). Held by the form screen; its
// release stops the timer. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kelvo {

class Timer;
class UIButton;

class SMSCodeWait {
 public:
  static constexpr std::int64_t kSeconds = 60;
  using Tick = std::function<void(std::int64_t secondsLeft)>;
  using End = std::function<void()>;

  SMSCodeWait(Tick tick, End end);
  ~SMSCodeWait();
  SMSCodeWait(const SMSCodeWait&) = delete;
  SMSCodeWait& operator=(const SMSCodeWait&) = delete;

  // Starts over from 60; a running wait restarts.
  void start();
  // Stops the timer and runs `end`; nothing when no wait runs.
  void finish();
  // Stops the timer without telling anyone.
  void stop();
  bool isWaiting() const { return timer_ != nullptr; }
  std::int64_t secondsLeft() const { return secondsLeft_; }

 private:
  void handleTick();

  Tick tick_;
  End end_;
  std::shared_ptr<Timer> timer_;
  std::int64_t secondsLeft_ = 0;
};

// The code button of the older forms: locked with its locked picture and
// "N秒" while the wait runs, free again with its own picture and "获取验证码".
namespace SMSCodeButton {

struct Skin {
  const char* lockedImage;
  const char* freeImage;
};
inline constexpr const char* kGetCode = "获取验证码";

// Interaction off, the locked picture, "N秒" with `seconds`.
void lock(UIButton& button, const Skin& skin, std::int64_t seconds);
void showSeconds(UIButton& button, std::int64_t seconds);
// The free picture, "获取验证码", interaction on.
void unlock(UIButton& button, const Skin& skin);

}  // namespace SMSCodeButton
}  // namespace kelvo
