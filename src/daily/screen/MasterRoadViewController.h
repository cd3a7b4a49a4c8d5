// The expert road of the logged-in user. For now its interface file shows
// the title; the stage pages come with the master road's own work. Made
// from its interface file "MasterRoadViewController" and pushed. Main thread.
#pragma once

#include "shell/base/BaseViewController.h"

namespace kelvo {

class MasterRoadViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "达人之路";

  MasterRoadViewController();
  // Registers the screen and its interface file.
  static void registerClass();
};

}  // namespace kelvo
