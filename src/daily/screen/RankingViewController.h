// The leaderboards. For now its interface file shows the title; the
// boards come with the rankings' own work.
// Made from its interface file "RankingViewController" and pushed. Main thread.
#pragma once

#include "shell/base/BaseViewController.h"

namespace kelvo {

class RankingViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "排行榜";

  RankingViewController();
  // Registers the screen and its interface file.
  static void registerClass();
};

}  // namespace kelvo
