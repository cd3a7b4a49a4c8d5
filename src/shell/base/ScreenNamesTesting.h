// What tests reach of the screen names BaseViewController keeps for the
// whole process (getCurrentViewControllerName and its pair).
#pragma once

namespace kelvo {

// Forgets both names, as a new process starts without them. For tests,
// which share one process.
void forgetViewControllerNamesForTesting();

}  // namespace kelvo
