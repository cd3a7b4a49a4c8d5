// The question-and-answer library's part of the state put back before each
// test (see support/LeftoverCheck.h): the shared draft store let go, so that
// the next use starts empty in the new sandbox, as a new process would; the
// search history stores and the kept hot search tags forgotten, so that the
// histories are read again from the new sandbox and the tags asked again.
// Linked into the programs whose tests keep drafts or search together; it
// adds its reset as the program starts.
#include "qa/draft/DraftManager.h"
#include "qa/history/CompositionHistoryService.h"
#include "qa/history/NormalHistoryService.h"
#include "qa/service/SearchInputLabelsService.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {
namespace {

void resetQa() {
  DraftManager::resetForTesting();
  NormalHistoryService::getInstance()->forgetForTesting();
  CompositionHistoryService::getInstance()->forgetForTesting();
  SearchInputLabelsService::getInstance()->forgetForTesting();
}

[[maybe_unused]] const bool qaResetAdded = (addStateReset(resetQa), true);

}  // namespace
}  // namespace kelvo::testing
