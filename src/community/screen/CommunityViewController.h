// The community home: the boards and their topics. For now its interface
// file shows the title; the boards come with the community screens' own work.
// Made from its interface file "CommunityViewController" and pushed. Main thread.
#pragma once

#include "shell/base/BaseViewController.h"

namespace kelvo {

class CommunityViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "社区";

  CommunityViewController();
  // Registers the screen and its interface file.
  static void registerClass();
};

}  // namespace kelvo
