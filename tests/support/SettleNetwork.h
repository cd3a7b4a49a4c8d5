// Waits for the network to go quiet instead of sleeping: runs the main loop
// until no transfer is in flight and what their ends posted has run (which
// may start more). For tests that check that nothing more was sent.
#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/net/NetworkThread.h"

namespace kelvo::testing {

inline bool settleNetwork(double timeoutSeconds = 10) {
  auto& network = NetworkThread::shared();
  for (;;) {
    if (!RunLoop::main().runUntil([&] { return network.inFlightCountForTesting() == 0; }, timeoutSeconds)) {
      return false;
    }
    if (RunLoop::main().drain() == 0 && network.inFlightCountForTesting() == 0) return true;
  }
}

}  // namespace kelvo::testing
