// The daily feed's screens in the screen table and their interface files.
// Called by the application at start-up, after the base screen library's
// registration. Main thread.
#pragma once

namespace kelvo {

void registerDailyScreens();

}  // namespace kelvo
