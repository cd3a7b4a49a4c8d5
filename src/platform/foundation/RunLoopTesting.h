// What the tests' leftover check reads of the main run loop's waiting
// items: where each was made, so that a job a test leaves behind is named.
#pragma once

#include <string>
#include <vector>

namespace kelvo {

// Main thread. One line per item waiting on the main run loop (immediate
// posts first, then timed items by due time): the function that made the
// block ("kelvo::Foo::bar()::{lambda()#1}"), and for a timed item when it
// falls due from now on the loop's clock.
std::vector<std::string> pendingItemsForTesting();

}  // namespace kelvo
