// The practice quiz as a live page in the in-app browser, at the address
// the page table gave, without the page's loading bar. Made with
// initWithTargetURL: and pushed; main thread.
#pragma once

#include <string>

#include "web/screen/WapBrowserViewController.h"

namespace kelvo {

class WebPracticeWithoutCacheViewController : public WapBrowserViewController {
 public:
  explicit WebPracticeWithoutCacheViewController(std::string targetURL);
  // Registers the screen.
  static void registerClass();

  void viewDidLoad() override;
};

}  // namespace kelvo
