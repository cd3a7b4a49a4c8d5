// The question-and-answer library's part of the state put back before each
// test (see support/LeftoverCheck.h): the shared draft store let go, so that
// the next use starts empty in the new sandbox, as a new process would.
// Linked into the programs whose tests keep drafts together; it adds its
// reset as the program starts.
#include "qa/draft/DraftManager.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {
namespace {

void resetQa() { DraftManager::resetForTesting(); }

[[maybe_unused]] const bool qaResetAdded = (addStateReset(resetQa), true);

}  // namespace
}  // namespace kelvo::testing
