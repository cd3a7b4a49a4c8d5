// The log observer that writes each item's text, and nothing else, to the
// system log (KXLog) while it is on. One process-wide instance
// (getInstance), created on; the application turns it off as the first step
// of launching, so in the running client it is off unless switched on.
#pragma once

#include <atomic>
#include <memory>

#include "foundation/log/LoggerObserver.h"

namespace kelvo {

class ConsoleLoggerObserver : public LoggerObserver {
 public:
  static std::shared_ptr<ConsoleLoggerObserver> getInstance();

  bool isOn() const { return isOn_.load(); }
  void setIsOn(bool on) { isOn_.store(on); }

  // Writes the item's content alone (its kind is not shown) when on.
  void logDidReceived(const std::shared_ptr<LoggerItem>& item) override;
  bool isTakingItems() const override { return isOn(); }

  ConsoleLoggerObserver() = default;

 private:
  std::atomic<bool> isOn_{false};
};

}  // namespace kelvo
