// Shared by the message services' tests: the loopback site, the manual
// clock, a caller object, the reply envelope and a logged-in user, as the
// community services' tests have them.
#pragma once

#include "community/service/CommunityOverLoopback.h"

namespace kelvo::testing {

using MessagesOverLoopback = CommunityOverLoopback;

}  // namespace kelvo::testing
