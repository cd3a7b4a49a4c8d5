/*
 * Makes a live-browser screen for the practice quiz at a given address. Registration adds a
 * selector-named initializer so the screen table can build it from a URL string. The view turns
 * off the container's progress bar after the base setup.
 */
#include "daily/screen/WebPracticeWithoutCacheViewController.h"

#include <utility>

#include "shell/base/ScreenTable.h"
#include "web/screen/WapBrowserWebViewController.h"

namespace kelvo {

WebPracticeWithoutCacheViewController::WebPracticeWithoutCacheViewController(std::string targetURL)
    : WapBrowserViewController(std::move(targetURL)) {}

void WebPracticeWithoutCacheViewController::registerClass() {
  ScreenTable::define<WebPracticeWithoutCacheViewController, WapBrowserViewController>(
      "WebPracticeWithoutCacheViewController")
      .initializer("initWithTargetURL:", [](std::string url) {
        return std::make_shared<WebPracticeWithoutCacheViewController>(std::move(url));
      });
}

void WebPracticeWithoutCacheViewController::viewDidLoad() {
  WapBrowserViewController::viewDidLoad();
  // This runs after the base viewDidLoad and is skipped when there is no page container.
  if (webViewController()) webViewController()->setProgressBarEnabled(false);
}

}  // namespace kelvo
