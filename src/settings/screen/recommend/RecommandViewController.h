// The recommended-apps page. For now its interface file shows the title;
// the web page comes with the settings screens' own work.
// Made from its interface file "RecommandViewController" and pushed. Main thread.
#pragma once

#include "shell/base/BaseViewController.h"

namespace kelvo {

class RecommandViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "精品推荐";

  RecommandViewController();
  // Registers the screen and its interface file.
  static void registerClass();
};

}  // namespace kelvo
