// The native daily practice quiz, opened when the practice page has no
// web address. For now its interface file shows the title; the quiz comes
// with the practice screens' own work.
// Made from its interface file "PracticeViewController" and pushed. Main thread.
#pragma once

#include "shell/base/BaseViewController.h"

namespace kelvo {

class PracticeViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "每日一练";

  PracticeViewController();
  // Registers the screen and its interface file.
  static void registerClass();
};

}  // namespace kelvo
