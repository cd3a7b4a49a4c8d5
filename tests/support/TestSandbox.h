// Every test runs in a fresh temporary sandbox, as a newly installed
// application would: TestMain creates the first before the first test, the
// leftover check a new one before each further test, and TestMain removes
// them all after the last. The tests of one process still share the
// singletons, so a test leaves nothing behind that the next could trip on
// (see LeftoverCheck.h).
#pragma once

#include <string>

namespace kelvo::testing {

// The sandbox root of the running test.
const std::string& sandboxRoot();

// Creates a fresh sandbox and points Sandbox, KELVO_SANDBOX and the shared
// user defaults at it; the sandboxes made before stay until removeSandbox
// (a singleton of an earlier test may still write into its own).
void createSandbox();
// Removes every sandbox made (called by TestMain at exit).
void removeSandbox();

// The path of a file under tests/fixtures.
std::string fixturePath(const std::string& relative);

}  // namespace kelvo::testing
