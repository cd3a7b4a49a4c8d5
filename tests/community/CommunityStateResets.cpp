// The community screens' part of the state put back before each test (see
// support/LeftoverCheck.h): the shared board list dropped, so that the next
// use starts from the built-in boards and asks the test's own site, as a
// new process would.
// Linked into the programs whose tests show the boards together; it adds
// its reset as the program starts.
#include "account/banner/CommunityBlockTypeManager.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {
namespace {

void resetCommunity() { CommunityBlockTypeManager::resetForTesting(); }

[[maybe_unused]] const bool communityResetAdded = (addStateReset(resetCommunity), true);

}  // namespace
}  // namespace kelvo::testing
