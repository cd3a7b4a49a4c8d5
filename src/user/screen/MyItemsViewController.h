// The items the user owns. For now its interface file shows the title; the
// two item pages come with the items screen's own work. Made from its
// interface file "MyItemsViewController" and pushed. Main thread.
#pragma once

#include "shell/base/BaseViewController.h"

namespace kelvo {

class MyItemsViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "我的道具";

  MyItemsViewController();
  // Registers the screen and its interface file.
  static void registerClass();
};

}  // namespace kelvo
