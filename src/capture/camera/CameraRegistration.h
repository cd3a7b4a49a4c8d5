// The own camera's part of start-up: the viewfinder's and the first-use
// guide's actions named for the hooks.
#pragma once

namespace kelvo {

void registerCamera();

}  // namespace kelvo
