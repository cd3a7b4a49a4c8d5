// The session's part of the state put back before each test (see
// support/LeftoverCheck.h): nobody logged in, no heartbeat running, and the
// expert lists copied from the settings forgotten, as in a new process.
// Linked into the test programs whose tests log in; it adds its reset as the
// program starts.
#include "account/master/MasterInfoManager.h"
#include "account/session/HeartBeatTimer.h"
#include "account/session/UserCenterTesting.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {
namespace {

void resetSession() {
  resetUserCenterForTesting();
  HeartBeatTimer::resetForTesting();
  MasterInfoManager::resetForTesting();
}

[[maybe_unused]] const bool sessionResetAdded = (addStateReset(resetSession), true);

}  // namespace
}  // namespace kelvo::testing
