// The daily feed's part of the state put back before each test (see
// support/LeftoverCheck.h): the shared manager dropped, so that the next use
// reads the cache file of the new sandbox, as a new process would.
// Linked into the daily test programs whose tests share the manager; it
// adds its reset as the program starts.
#include "daily/feed/DailyManager.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {
namespace {

[[maybe_unused]] const bool dailyResetAdded = (addStateReset([] { DailyManager::resetForTesting(); }), true);

}  // namespace
}  // namespace kelvo::testing
