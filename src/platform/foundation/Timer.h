// A timer on the main run loop. The run loop keeps a scheduled timer alive
// until it is invalidated (a non-repeating timer invalidates itself after it
// fires). A repeating timer's next fire date is the previous fire date plus the
// interval; fire dates missed while the loop was busy are skipped, not
// replayed. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kelvo {

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Block = std::function<void(Timer&)>;

  // Schedules a timer in the default mode (or in every mode with
  // `commonModes`), first firing `interval` seconds from now.
  static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Block block,
                                               bool commonModes = false);

  ~Timer();

  // Runs the block now. The schedule does not move; a non-repeating timer is
  // invalidated, as the platform does.
  void fire();
  // Stops the timer for good and releases the block.
  void invalidate();
  bool isValid() const { return valid_; }

  double timeInterval() const { return interval_; }
  bool repeats() const { return repeats_; }
  // On the run loop's clock (RunLoop::now scale).
  double fireDate() const { return fireDate_; }
  void setFireDate(double date);

 private:
  Timer(double interval, bool repeats, Block block, bool commonModes);
  void arm();
  void onDue();

  double interval_;
  bool repeats_;
  bool commonModes_;
  bool valid_ = true;
  double fireDate_ = 0;
  std::uint64_t scheduled_ = 0;
  Block block_;
  std::shared_ptr<Timer> retainedByLoop_;
};

}  // namespace kelvo
