// What tests read of the dispatch queues to wait for background work to end
// instead of sleeping.
#pragma once

#include <cstddef>

namespace kelvo {

// Any thread. Blocks sent with dispatchGlobalAsync that are queued or still
// running; whatever a block posted to the main queue was posted before it
// leaves this count.
std::size_t globalQueueBusyCountForTesting();

// Any thread. Blocks sent to any serial queue that are queued or still
// running, counted the same way.
std::size_t serialQueueBusyCountForTesting();

// Any thread. The global queues' workers started so far (a worker never
// ends).
std::size_t globalQueueWorkerCountForTesting();

}  // namespace kelvo
