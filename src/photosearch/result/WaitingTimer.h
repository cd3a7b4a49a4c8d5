// The fake progress of a photo search that waits for its result: from 0 it
// goes up by one every 0.2 s on the main run loop and holds at 99 (the
// picture stopped) until the result comes and `stop` shows 100. One per
// result handler; the waiting cell shows it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvo {

class OCRResultLoadingView;
class Timer;

class WaitingTimer : public std::enable_shared_from_this<WaitingTimer> {
 public:
  static constexpr double kCycleTime = 0.2;
  // Where the ticks stop; only `stop` goes beyond.
  static constexpr std::int64_t kLastTickPercent = 99;

  static std::shared_ptr<WaitingTimer> create() { return std::make_shared<WaitingTimer>(); }
  ~WaitingTimer();

  // Back to 0 and ticking (a running tick timer keeps running), the loading
  // view animating and showing 0.
  void start();
  // Ends the ticks; the loading view stops moving and keeps its number.
  void cancel();
  // `cancel`, then shows 100.
  void stop();
  // One tick: up by one until 99; at 99 the ticks end. Then shown.
  void updateFire();

  const std::shared_ptr<OCRResultLoadingView>& loadingView() const { return loadingView_; }
  void setLoadingView(std::shared_ptr<OCRResultLoadingView> view) { loadingView_ = std::move(view); }
  double cycleTime() const { return cycleTime_; }
  // Null while stopped.
  const std::shared_ptr<Timer>& timer() const { return timer_; }
  std::int64_t currentPercent() const { return currentPercent_; }

 private:
  void show();

  std::shared_ptr<OCRResultLoadingView> loadingView_;
  double cycleTime_ = kCycleTime;
  std::shared_ptr<Timer> timer_;
  std::int64_t currentPercent_ = 0;
};

}  // namespace kelvo
