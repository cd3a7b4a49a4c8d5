// The composers' part of start-up: their actions named for the hooks.
#pragma once

namespace kelvo {

void registerPropose();

}  // namespace kelvo
