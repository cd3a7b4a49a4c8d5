// The messages library's part of the state put back before each test (see
// support/LeftoverCheck.h): the push switches read again from the new
// sandbox's user defaults, and the visitor's broadcasts from its files, as a
// new process would read them.
// Linked into the programs whose tests flip the switches or count messages
// together; it adds its reset as the program starts.
#include "messages/MessageSwitchManager.h"
#include "messages/visitor/VisitorMessageManager.h"
#include "support/LeftoverCheck.h"

namespace kelvo::testing {
namespace {

void resetMessages() {
  MessageSwitchManager::sharedManager()->reloadForTesting();
  VisitorMessageManager::sharedManager()->reloadForTesting();
}

[[maybe_unused]] const bool messagesResetAdded = (addStateReset(resetMessages), true);

}  // namespace
}  // namespace kelvo::testing
