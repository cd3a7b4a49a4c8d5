#include "foundation/log/ConsoleLoggerObserver.h"

#include "foundation/log/KXLog.h"
#include "foundation/log/LoggerItem.h"

namespace kelvo {

std::shared_ptr<ConsoleLoggerObserver> ConsoleLoggerObserver::getInstance() {
  static const std::shared_ptr<ConsoleLoggerObserver> instance = [] {
    auto observer = std::make_shared<ConsoleLoggerObserver>();
    observer->setIsOn(true);
    return observer;
  }();
  return instance;
}

void ConsoleLoggerObserver::logDidReceived(const std::shared_ptr<LoggerItem>& item) {
  if (!isOn()) return;
  // The text is final: written as it is, not formatted again. As a C
  // string, it ends at its first NUL.
  KXLogText(item->content().c_str());
}

}  // namespace kelvo
