// What the tests' leftover check reads of the main run loop's timers: the
// ones scheduled and not yet invalidated.
#pragma once

#include <memory>
#include <vector>

namespace kelvo {

class Timer;

// Main thread. The timers still running, oldest first.
std::vector<std::shared_ptr<Timer>> runningTimersForTesting();

}  // namespace kelvo
