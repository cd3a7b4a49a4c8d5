#include "foundation/log/LoggerManager.h"

#include <algorithm>
#include <cstdarg>
#include <string>
#include <utility>

#include "foundation/log/ConsoleLoggerObserver.h"
#include "foundation/log/KXLog.h"
#include "foundation/log/LoggerItem.h"
#include "foundation/log/LoggerObserver.h"

namespace kelvo {

std::shared_ptr<LoggerManager> LoggerManager::getInstance() {
  static const std::shared_ptr<LoggerManager> instance = [] {
    auto manager = std::make_shared<LoggerManager>();
    manager->addLoggerObserver(ConsoleLoggerObserver::getInstance());
    return manager;
  }();
  return instance;
}

LoggerManager::LoggerManager() = default;

void LoggerManager::addLoggerObserver(std::shared_ptr<LoggerObserver> observer) {
  loggerObservers_.push_back(std::move(observer));
}

void LoggerManager::removeLoggerObserver(const std::shared_ptr<LoggerObserver>& observer) {
  std::erase(loggerObservers_, observer);
}

void LoggerManager::notifyLoggerItem(const std::shared_ptr<LoggerItem>& item) {
  for (const auto& observer : loggerObservers_) observer->logDidReceived(item);
}

void LoggerManager::logWithType(std::int64_t type, const char* format, va_list args) {
  if (!isLogging()) return;
  notifyLoggerItem(std::make_shared<LoggerItem>(formatLogText(format, args), type));
}

void LoggerManager::log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  logWithType(LoggerItem::kPlain, format, args);
  va_end(args);
}

void LoggerManager::logRequest(const char* format, ...) {
  va_list args;
  va_start(args, format);
  logWithType(LoggerItem::kRequest, format, args);
  va_end(args);
}

void LoggerManager::logResponse(const char* format, ...) {
  va_list args;
  va_start(args, format);
  logWithType(LoggerItem::kResponse, format, args);
  va_end(args);
}

void LoggerManager::logResponseText(std::string text) {
  notifyLoggerItem(std::make_shared<LoggerItem>(std::move(text), LoggerItem::kResponse));
}

bool LoggerManager::isLogging() const {
  return std::any_of(loggerObservers_.begin(), loggerObservers_.end(),
                     [](const auto& observer) { return observer->isTakingItems(); });
}

void LoggerManager::logError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  logWithType(LoggerItem::kError, format, args);
  va_end(args);
}

}  // namespace kelvo
