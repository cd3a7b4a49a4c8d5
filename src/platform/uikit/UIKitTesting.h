// What the tests' leftover check reads of the screens: the view controllers
// still alive, and whether the layout pass of this turn is still to run.
#pragma once

#include <memory>
#include <vector>

namespace kelvo {

class UIViewController;

// Main thread. The view controllers alive now, oldest first (those not
// owned through a shared pointer are left out).
std::vector<std::shared_ptr<UIViewController>> liveViewControllersForTesting();

// Main thread. Whether the layout pass that views needing layout post for
// the next turn is waiting on the main run loop (one item, whoever asked).
bool layoutPassPendingForTesting();

}  // namespace kelvo
