// The analytics library's part of the state put back before each test (see
// support/LeftoverCheck.h): no agent started and no statistics client, so
// that a launch starts its own and real-time events fail to send at once, as
// in a new process.
// Linked into the programs whose tests launch the application together; it
// adds its reset as the program starts.
#include "analytics/KXUMSAgent.h"
#include "analytics/upload/PostStatisticsService.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {
namespace {

void resetAnalytics() {
  KXUMSAgent::resetInstanceForTesting();
  PostStatisticsService::getInstance()->useHttpClient(nullptr);
}

[[maybe_unused]] const bool analyticsResetAdded = (addStateReset(resetAnalytics), true);

}  // namespace
}  // namespace kelvo::testing
