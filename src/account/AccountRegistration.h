// The account library's start-up registrations: the session cookie refresh
// that the service base runs for every JSON reply, the user model's classes
// for the JSON mapper, the cookie manager and heartbeat that follow the
// session, and the clearing of the bound Weibo accounts at logout. Called once at start-up
// by the application (calling it again changes nothing). Main thread.
#pragma once

namespace kelvo {

void registerAccount();

}  // namespace kelvo
