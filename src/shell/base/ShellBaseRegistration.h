// The base screen library's start-up registrations: its classes in the
// class registry and the screen names every service request sends. Called
// from the registrations of the libraries above it, before the first
// screen or request (calling it again changes nothing). Main thread.
#pragma once

namespace kelvo {

void registerShellBase();

}  // namespace kelvo
