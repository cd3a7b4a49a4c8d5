#include "user/screen/DailyTasksViewController.h"

#include "platform/net/ServerConfig.h"
#include "platform/uikit/UILabel.h"
#include "shell/base/ScreenTable.h"
#include "web/screen/WapBrowserWebViewController.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {

bool DailyTasksViewController::servedFromCache() {
  auto cache = MyWebCacheManager::shareManager();
  return cache->isPageUsingCache(WebCacheTasksPageKey) && !cache->pageURLForKey(WebCacheTasksPageKey).value_or("").empty();
}

DailyTasksViewController::DailyTasksViewController(std::string)
    : CachedWapBrowserViewControler(WebCacheTasksPageKey,
                                    servedFromCache() ? "CachedWapBrowserViewControler" : "WapBrowserViewController") {}

void DailyTasksViewController::registerClass() {
  // One class under two names; the last defined is the name it reports.
  ScreenTable::define<DailyTasksViewController, CachedWapBrowserViewControler>(kNewbieName);
  ScreenTable::define<DailyTasksViewController, CachedWapBrowserViewControler>(kName);
}

void DailyTasksViewController::viewDidLoad() {
  setTargetURL(ServerConfig::shared()->siteURL() + kTargetPath);
  CachedWapBrowserViewControler::viewDidLoad();
  if (labelTitle()) labelTitle()->setText(kTitle);
  if (webViewController()) webViewController()->setProgressBarEnabled(!servedFromCache());
}

void DailyTasksViewController::loadFirstWebPage() {
  auto cache = MyWebCacheManager::shareManager();
  const std::string address = cache->pageURLForKey(WebCacheTasksPageKey).value_or("");
  if (!address.empty()) {
    if (cache->isPageUsingCache(WebCacheTasksPageKey)) {
      CachedWapBrowserViewControler::loadFirstWebPage();
    } else if (webViewController()) {
      webViewController()->loadURLString(address);
    }
    return;
  }
  if (webViewController()) webViewController()->loadURLString(targetURL());
}

}  // namespace kelvo
