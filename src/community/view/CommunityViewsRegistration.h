// Registers the interface files of the thread's rows and bars. Called once
// at start-up, before a thread screen opens.
#pragma once

namespace kelvo {

void registerCommunityViews();

}  // namespace kelvo
