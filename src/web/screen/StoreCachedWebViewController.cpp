#include "web/screen/StoreCachedWebViewController.h"

#include <utility>

namespace kelvo {

StoreCachedWebViewController::StoreCachedWebViewController(std::string nibName)
    : WapBrowserWebViewController(std::move(nibName)) {}

void StoreCachedWebViewController::viewDidLoad() {
  WapBrowserWebViewController::viewDidLoad();
  setProgressBarEnabled(false);
}

}  // namespace kelvo
