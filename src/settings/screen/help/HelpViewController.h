// The fixed list of questions and answers. For now its interface file shows
// the title; the list comes with the help screen's own work. Made from its
// interface file "HelpViewController" and pushed. Main thread.
#pragma once

#include "shell/base/BaseViewController.h"

namespace kelvo {

class HelpViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "帮助";

  HelpViewController();
  // Registers the screen and its interface file.
  static void registerClass();
};

}  // namespace kelvo
