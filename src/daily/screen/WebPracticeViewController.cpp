/*
 * Makes the practice quiz screen, a cached browser on the IQ page key. Its page load starts as
 * soon as the view loads, and the container's progress bar is turned off first.
 */
#include "daily/screen/WebPracticeViewController.h"

#include "shell/base/ScreenTable.h"
#include "web/screen/WapBrowserWebViewController.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {

WebPracticeViewController::WebPracticeViewController()
    : CachedWapBrowserViewControler(WebCacheIQPageKey, "CachedWapBrowserViewControler") {}

void WebPracticeViewController::registerClass() {
  ScreenTable::define<WebPracticeViewController, CachedWapBrowserViewControler>("WebPracticeViewController");
}

void WebPracticeViewController::viewDidLoad() {
  CachedWapBrowserViewControler::viewDidLoad();
  // The progress bar is switched off only when a page container exists. With no container, this
  // step is skipped and the load still starts.
  if (webViewController()) webViewController()->setProgressBarEnabled(false);
  loadFirstWebPage();
  // The first load has just been started here, so the first-load flag is cleared right after it.
  setFirstLoaded(false);
}

}  // namespace kelvo
