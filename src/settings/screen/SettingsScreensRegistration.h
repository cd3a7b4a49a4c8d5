// The settings, login and registration screens in the screen table, with
// their interface files. Called by the application at start-up. Main
// thread.
#pragma once

namespace kelvo {

void registerSettingsScreens();

}  // namespace kelvo
