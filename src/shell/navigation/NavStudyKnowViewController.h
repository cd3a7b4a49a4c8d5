// The study knowledge tab: its only screen is the tab-hosted web page of
// the page table's study knowledge key, pushed without animation when the
// tab loads.
#pragma once

#include "shell/navigation/NavTabBarViewController.h"

namespace kelvo {

class NavStudyKnowViewController : public NavTabBarViewController {
 public:
  // The page table's key of the study knowledge page.
  static constexpr const char* kWebCacheStudyKnowledgeKey = "ZSD";

  static void registerClass();
  void viewDidLoad() override;
};

}  // namespace kelvo
