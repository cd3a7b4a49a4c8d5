// The account library's start-up registrations: the session cookie refresh
// that the service base runs for every JSON reply. Called once at start-up
// by the application (calling it again changes nothing). Main thread.
#pragma once

namespace kelvo {

void registerAccount();

}  // namespace kelvo
