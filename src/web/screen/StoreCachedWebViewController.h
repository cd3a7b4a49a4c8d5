// The page inside the store screens: the browser's page child without its
// own loading bar (the store shows the mascot while the cache gets ready;
// the live store turns the bar back on). Held by its store screen; main
// thread.
#pragma once

#include <string>

#include "web/screen/WapBrowserWebViewController.h"

namespace kelvo {

class StoreCachedWebViewController : public WapBrowserWebViewController {
 public:
  explicit StoreCachedWebViewController(std::string nibName = {});
  void viewDidLoad() override;
};

}  // namespace kelvo
