// Registers the message box's screens and interface files in the screen
// table. Called once at start-up, on the main thread.
#pragma once

namespace kelvo {

void registerMessageScreens();

}  // namespace kelvo
