// The local web cache's part of the state put back before each test (see
// support/LeftoverCheck.h): no configuration (the default root), the index
// closed and the facade dropped, so that the next use opens them under the
// new sandbox, as a new process would; the application's configuration has
// not yet asked for a first load this run.
// Linked into the programs whose tests use the web cache together; it adds
// its reset as the program starts.
#include "support/LeftoverCheck.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheManager.h"
#include "web/cache/MyWebCacheConfig.h"

namespace kelvo::testing {
namespace {

void resetWebCache() {
  KXWebLocalCacheManager::resetForTesting();
  KXWCDatabaseManager::resetForTesting();
  KXWCConfigCenter::resetForTesting();
  MyWebCacheConfig::resetForTesting();
}

[[maybe_unused]] const bool webCacheResetAdded = (addStateReset(resetWebCache), true);

}  // namespace
}  // namespace kelvo::testing
