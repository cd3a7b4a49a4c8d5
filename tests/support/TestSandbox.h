// Every test process runs in a fresh temporary sandbox: TestMain creates it
// before the first test and removes it after the last. The tests of one
// process share it (and the singletons), so a test leaves nothing behind
// that the next could trip on (see LeftoverCheck.h).
#pragma once

#include <string>

namespace kelvo::testing {

// The sandbox root of this test process.
const std::string& sandboxRoot();

// Creates a fresh sandbox and points Sandbox at it (called by TestMain).
void createSandbox();
// Removes the sandbox (called by TestMain at exit).
void removeSandbox();

// The path of a file under tests/fixtures.
std::string fixturePath(const std::string& relative);

}  // namespace kelvo::testing
