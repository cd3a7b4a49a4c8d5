// The daily feed home: the list of short articles. For now its interface
// file shows the title; the list comes with the daily feed's own work.
// Made from its interface file "DailyHomeViewController" and pushed. Main thread.
#pragma once

#include "shell/base/BaseViewController.h"

namespace kelvo {

class DailyHomeViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "每日精选";

  DailyHomeViewController();
  // Registers the screen and its interface file.
  static void registerClass();
};

}  // namespace kelvo
