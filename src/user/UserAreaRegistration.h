// The user area's start-up registrations: after a purchase the session's and
// the other-user cache's balances are lowered by what was spent. The store
// sits above the session, so it is the store that connects its notification
// to them. Called once at start-up by the application (calling it again
// changes nothing). Main thread.
#pragma once

namespace kelvo {

void registerUserArea();

}  // namespace kelvo
