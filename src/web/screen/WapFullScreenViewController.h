// The base web screen over the whole screen, status bar area included.
// Made from its interface file "WapFullScreenViewController"; main thread.
#pragma once

#include <string>

#include "web/screen/KXWapBaseViewController.h"

namespace kelvo {

class WapFullScreenViewController : public KXWapBaseViewController {
 public:
  WapFullScreenViewController(std::string currentURL, std::string cacheURLKey);
  // Registers the screen and its interface file.
  static void registerClass();
};

}  // namespace kelvo
