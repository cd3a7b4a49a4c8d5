// For tests only: the session as a new process has it.
#pragma once

namespace kelvo {

// Drops the process-wide UserCenter (its user, its observers, its last
// login result) without a logout or its announcements; the next
// myUserCenter() makes a new, logged-out one. A refresh still under way
// finishes unheard (it holds the old one weakly). The push token registrar
// stays: the messages library sets it once, as it registers.
void resetUserCenterForTesting();

}  // namespace kelvo
