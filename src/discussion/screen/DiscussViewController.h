// The discussion screen under an answer. For now it is known by its
// registered class name alone: the voice composer tells by it that it serves
// a discussion; the discussion itself comes with the discussion screens' own
// work. Main thread.
#pragma once

#include "shell/base/BaseViewController.h"

namespace kelvo {

class DiscussViewController : public BaseViewController {
 public:
  static constexpr const char* kName = "DiscussViewController";

  DiscussViewController();
  ~DiscussViewController() override;
  // Registers the screen under kName.
  static void registerClass();
};

}  // namespace kelvo
