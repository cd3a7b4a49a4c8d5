// The foundation library's part of the state put back before each test:
// its process-wide objects as a new process has them. Linked into the test
// programs that build on the foundation library; it adds its reset as the
// program starts (see LeftoverCheck.h).
#include "foundation/app/AppDataProvider.h"
#include "foundation/http/AFHttpRequestClient.h"
#include "foundation/http/HttpCacheManager.h"
#include "foundation/http/HttpRequestService.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/log/ConsoleLoggerObserver.h"
#include "foundation/log/LogUtil.h"
#include "foundation/log/LogViewDataSet.h"
#include "foundation/log/LoggerManager.h"
#include "foundation/net/KXDataMeter.h"
#include "foundation/net/ReachablityManager.h"
#include "foundation/util/CommonUtil.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {

namespace {

// The logger with the console observer alone, switched on; the on-screen
// log empty, closed and without its window.
void resetLog() {
  const auto manager = LoggerManager::getInstance();
  const auto console = ConsoleLoggerObserver::getInstance();
  const auto observers = manager->loggerObservers();
  for (const auto& observer : observers) manager->removeLoggerObserver(observer);
  manager->addLoggerObserver(console);
  console->setIsOn(true);
  LogUtil::getInstance()->resetForTesting();
  LogViewDataSet::getInstance()->clearLogs();
}

// No network adapter or observers, a traffic meter and a response cache
// over the new sandbox, a shared HTTP client with its default time-out and
// no service made yet, the mapping list read from the bundle in use, no
// identity record loaded and no server clock difference measured yet.
void resetFoundation() {
  resetLog();
  ReachablityManager::sharedManager()->resetForTesting();
  KXDataMeter::resetForTesting();
  HttpCacheManager::resetForTesting();
  HttpRequestService::resetForTesting();
  AFHttpRequestClient::resetForTesting();
  JsonDeserializer::resetForTesting();
  AppDataProvider::getInstance()->resetForTesting();
  CommonUtil::resetServerTimeDeltaForTesting();
}

[[maybe_unused]] const bool foundationResetAdded = (addStateReset(resetFoundation), true);

}  // namespace

}  // namespace kelvo::testing
