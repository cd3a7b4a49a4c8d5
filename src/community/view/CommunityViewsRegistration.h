// Registers the interface files of the thread's rows and bars and the board
// lists' rows. Called once at start-up, before a community screen opens.
#pragma once

namespace kelvo {

void registerCommunityViews();

}  // namespace kelvo
