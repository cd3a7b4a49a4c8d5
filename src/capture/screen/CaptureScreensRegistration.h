// The capture screens' start-up registrations: the interface file of the
// crop screen's guide. Called once at start-up (again changes nothing).
// Main thread.
#pragma once

namespace kelvo {

void registerCaptureScreens();

}  // namespace kelvo
