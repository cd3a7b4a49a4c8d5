// A navigation controller that stands as a tab of the tab bar; it adds
// nothing to its base.
#pragma once

#include "shell/base/BaseNavigationViewController.h"

namespace kelvo {

class NavTabBarViewController : public BaseNavigationViewController {
 public:
  static void registerClass();
};

}  // namespace kelvo
