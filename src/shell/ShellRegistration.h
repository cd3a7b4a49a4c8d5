// The app shell's start-up registrations, with those of the libraries it
// stands on (interface kit, account): the screen names every service
// request sends. The application calls it once at start-up, before the
// first request (calling it again changes nothing). Main thread.
#pragma once

namespace kelvo {

void registerShell();

}  // namespace kelvo
