// The shell's part of the state put back before each test (see
// support/LeftoverCheck.h): no main window built and no activity pop-up
// watcher started, so that a launch builds its own, as in a new process.
// Linked into the shell's test programs; it adds its reset as the program
// starts.
#include "shell/activity/ActivityTipsViewController.h"
#include "shell/main/QKControllerManager.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {
namespace {

void resetShell() {
  ActivityTipsViewController::resetForTesting();
  QKControllerManager::resetForTesting();
}

[[maybe_unused]] const bool shellResetAdded = (addStateReset(resetShell), true);

}  // namespace
}  // namespace kelvo::testing
