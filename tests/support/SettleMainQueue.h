// Lets what a test set going on the main run loop come to its end before
// the test is over: animations under way, deferred saves, replies posted
// back. A fixture calls it in its teardown, once it has closed what its test
// opened (whose closing may start more of the same).
#pragma once

#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopTesting.h"

namespace kelvo::testing {

// Whether anything but a running timer's next firing waits on the main loop.
inline bool mainQueueBusy() {
  for (const auto& item : pendingItemsForTesting()) {
    if (item.rfind("kelvo::Timer::", 0) != 0) return true;
  }
  return false;
}

// With the manual clock, moves it on by `seconds`, running what falls due on
// the way (running timers fire too); with the real clock, runs the loop until
// only running timers wait, for at most `seconds`. False when jobs still wait.
inline bool settleMainQueue(double seconds = 2) {
  const bool manual = systemClock().isManual();
  if (manual) RunLoop::main().advance(seconds);
  RunLoop::main().drain();
  if (!manual && mainQueueBusy()) RunLoop::main().runUntil([] { return !mainQueueBusy(); }, seconds);
  return !mainQueueBusy();
}

}  // namespace kelvo::testing
