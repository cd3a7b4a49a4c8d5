// The share hub's part of the state put back before each test (see
// support/LeftoverCheck.h): the hub dropped, so that the next use reads the
// first start's date from the new sandbox's defaults, as a new process would.
// Linked into the social test programs whose tests share the hub; it adds
// its reset as the program starts.
#include "social/ShareCenter.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {
namespace {

[[maybe_unused]] const bool socialResetAdded = (addStateReset([] { ShareCenter::resetForTesting(); }), true);

}  // namespace
}  // namespace kelvo::testing
