// The practice quiz as the page table's cached page "IQ": a cached browser
// whose page starts loading with its view (once the web cache is ready),
// not at its first appearance, and without the page's loading bar. Made
// with init and pushed; main thread.
#pragma once

#include "web/screen/CachedWapBrowserViewControler.h"

namespace kelvo {

class WebPracticeViewController : public CachedWapBrowserViewControler {
 public:
  WebPracticeViewController();
  // Registers the screen.
  static void registerClass();

  void viewDidLoad() override;
};

}  // namespace kelvo
