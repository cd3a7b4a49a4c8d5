// The shell's part of the state put back before each test (see
// support/LeftoverCheck.h): no main window built, no activity pop-up
// watcher started, the title lists unread and the hall not yet shown, so
// that a launch builds its own from the bundle then in use, as in a new
// process.
// Linked into the shell's test programs; it adds its reset as the program
// starts.
#include "platform/sdk/SdkCallLog.h"
#include "shell/activity/ActivityTipsViewController.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "shell/base/titles/MessageLabelSetter.h"
#include "shell/hall/MainContainerViewController.h"
#include "shell/hall/MainViewController.h"
#include "shell/main/QKControllerManager.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {
namespace {

void resetShell() {
  ActivityTipsViewController::resetForTesting();
  QKControllerManager::resetForTesting();
  ButtonBackSetter::resetForTesting();
  MessageLabelSetter::resetForTesting();
  MainContainerViewController::resetForTesting();
  MainViewController::resetForTesting();
  // The stand-in platform's record of calls starts empty too.
  SdkCallLog::clear();
}

[[maybe_unused]] const bool shellResetAdded = (addStateReset(resetShell), true);

}  // namespace
}  // namespace kelvo::testing
