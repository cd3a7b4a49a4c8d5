// The live store: the store page loaded at once, with the page's loading
// bar and never the mascot. Made with initWithStoreTabType: from its
// interface file "WebStoreWithoutCacheViewController"; main thread.
#pragma once

#include <cstdint>

#include "web/screen/WebStoreViewController.h"

namespace kelvo {

class WebStoreWithoutCacheViewController : public WebStoreViewController {
 public:
  explicit WebStoreWithoutCacheViewController(std::int64_t type);
  // Registers the screen and its interface file.
  static void registerClass();

  void viewDidLoad() override;
  void loadFirstWebPage() override;
};

}  // namespace kelvo
