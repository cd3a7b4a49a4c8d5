// Registers the ask-a-question screen in the screen table.
#pragma once

namespace kelvo {

void registerAskingScreens();

}  // namespace kelvo
