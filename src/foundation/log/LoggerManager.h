// The log dispatcher: wraps formatted text in a LoggerItem of one of four
// kinds and hands it to every registered observer, synchronously and in
// registration order. One process-wide instance (getInstance), which keeps
// its observers alive and starts with the console observer registered.
// The list is not locked: change it only while nothing is being logged.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class LoggerItem;
class LoggerObserver;

class LoggerManager {
 public:
  // Created once, thread-safely, on first use.
  static std::shared_ptr<LoggerManager> getInstance();

  // Appends `observer`; no duplicate check, so an observer added twice
  // receives every item twice.
  void addLoggerObserver(std::shared_ptr<LoggerObserver> observer);
  // Removes every registration of `observer`.
  void removeLoggerObserver(const std::shared_ptr<LoggerObserver>& observer);
  // Calls each observer with `item` on this thread, in registration order.
  void notifyLoggerItem(const std::shared_ptr<LoggerItem>& item);

  // printf-style formats; the item kinds are plain, request, response and
  // error respectively.
  void log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void logRequest(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void logResponse(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void logError(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // A response item of finished text, taken as it is: what
  // logResponse("%s", text) gives without formatting a long text.
  void logResponseText(std::string text);
  // Whether any observer takes items now (the console observer only while it
  // is on). A caller whose text is costly to build may skip it when false.
  bool isLogging() const;

  const std::vector<std::shared_ptr<LoggerObserver>>& loggerObservers() const { return loggerObservers_; }

  LoggerManager();

 private:
  void logWithType(std::int64_t type, const char* format, va_list args) __attribute__((format(printf, 3, 0)));

  std::vector<std::shared_ptr<LoggerObserver>> loggerObservers_;
};

}  // namespace kelvo
