// A browser whose first page is a page of the page table (its page key),
// loaded once the local web cache is ready, with the mascot loading
// animation meanwhile; its web view serves the cached copy of a page when
// there is one. Made from the interface file "CachedWapBrowserViewControler"
// (subclasses: their own) and pushed; main thread.
#pragma once

#include <string>

#include "web/screen/WapBrowserViewController.h"

namespace kelvo {

class CachedWapBrowserViewControler : public WapBrowserViewController {
 public:
  explicit CachedWapBrowserViewControler(std::string pageKey = {},
                                         std::string nibName = "CachedWapBrowserViewControler");
  // Registers the screen and its interface file.
  static void registerClass();

  const std::string& pageKey() const { return pageKey_; }
  void setPageKey(std::string pageKey) { pageKey_ = std::move(pageKey); }
  const std::shared_ptr<KXAnimatedLoadingView>& loadingAss() const { return loadingAss_; }

  void viewDidLoad() override;
  // Waits for the cache, then the page loads the table's address of the
  // page key (nothing when the table has none).
  void loadFirstWebPage() override;

 private:
  std::string pageKey_;
};

}  // namespace kelvo
