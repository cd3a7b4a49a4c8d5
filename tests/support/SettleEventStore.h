// For the teardown of fixtures whose tests log analytics events: the events
// handed to the store reach it, and the settings' write that their save
// posts back to the main run loop runs, before the test is over.
#pragma once

#include "analytics/store/UMSDataService.h"
#include "support/SettleMainQueue.h"

namespace kelvo::testing {

inline bool settleEventStore(double seconds = 2) {
  settleMainQueue(seconds);
  UMSDataService::flushForTesting();
  return settleMainQueue(0);
}

}  // namespace kelvo::testing
