// The page table's part of the state put back before each test (see
// support/LeftoverCheck.h): the shared page-cache manager dropped, so that
// the next use loads the table from the new sandbox, as a new process would.
// Linked into the programs whose tests open cached pages together; it adds
// its reset as the program starts.
#include "support/LeftoverCheck.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo::testing {
namespace {

void resetWebTable() { MyWebCacheManager::resetForTesting(); }

[[maybe_unused]] const bool webTableResetAdded = (addStateReset(resetWebTable), true);

}  // namespace
}  // namespace kelvo::testing
