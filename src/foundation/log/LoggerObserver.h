// What LoggerManager hands every log entry to: the console observer and the
// on-screen log window. Called on the thread that logged, once per item per
// registration. Must not add or remove observers from inside the call.
#pragma once

#include <memory>

namespace kelvo {

class LoggerItem;

class LoggerObserver {
 public:
  virtual ~LoggerObserver() = default;
  virtual void logDidReceived(const std::shared_ptr<LoggerItem>& item) = 0;
  // Whether an item handed in now would be used at all; the logger builds
  // no costly text while no observer takes it. Any thread.
  virtual bool isTakingItems() const { return true; }
};

}  // namespace kelvo
