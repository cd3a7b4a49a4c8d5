// A caller's settings for one forward: animation, whether the current top
// screen stays, and the initialiser's arguments in order.
#pragma once

#include "shell/base/ScreenTable.h"

namespace kelvo {

struct KXPageForwardTransitionConfig {
  bool isAnim = true;
  bool isKeepLastPage = true;
  ScreenTable::Arguments args;
};

}  // namespace kelvo
