// The start-up registrations of the account screens library: what the
// account services show on screen through the interface kit (the version
// check's update dialog). Called once at start-up by the application, after
// registerAccount (calling it again changes nothing). Main thread.
#pragma once

namespace kelvo {

void registerAccountScreens();

}  // namespace kelvo
