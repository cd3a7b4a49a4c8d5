// Where the client's log lines go while the host runs: the process's
// standard error is the client's (its own diagnostics, the web engine's and
// the sanitizers' write there), so it is sent to a log file in the sandbox
// and the host's own messages (std::cerr) keep the terminal. Once, on the
// main thread, before the application starts.
#pragma once

#include <string>

#include "platform/foundation/Result.h"

namespace kelvo::host {

// Appends standard error to the file at `path` (made when missing); with
// `alsoToTerminal` every line goes to the terminal as well. std::cerr writes
// to the terminal from then on.
Result<void> sendClientLogTo(const std::string& path, bool alsoToTerminal);

}  // namespace kelvo::host
