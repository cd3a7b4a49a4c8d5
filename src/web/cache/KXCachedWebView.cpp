#include "web/cache/KXCachedWebView.h"

#include "foundation/log/KXLog.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWebLocalCacheManager.h"

namespace kelvo {

std::optional<std::string> KXCachedWebView::reparirURL(const std::string& url) {
  if (url.empty()) return std::nullopt;
  std::string repaired = url.find("://") == std::string::npos ? "http://" + url : url;
  if (!Url::parse(repaired)) return std::nullopt;
  return repaired;
}

std::string KXCachedWebView::pathWithoutParam(const std::string& path) {
  if (auto query = path.rfind('?'); query != std::string::npos) return path.substr(0, query);
  if (auto fragment = path.rfind('#'); fragment != std::string::npos) return path.substr(0, fragment);
  return path;
}

void KXCachedWebView::loadRequest(const NSURLRequest& request) {
  const std::optional<std::string> repaired = reparirURL(request.URL);
  if (!repaired) {
    UIWebView::loadRequest(request);
    return;
  }
  // The network fallback keeps the request whole: a new request from the
  // address alone would drop the client's headers and turn a POST into a
  // GET without its body.
  NSURLRequest network = request;
  network.URL = *repaired;

  const std::optional<std::string> relative = KXWebLocalCacheManager::shareManager()->cachePathOfURLString(*repaired);
  if (!relative) {
    KXLog("KXCachedWebView load cache fail: No record of URL : [ %s ]", request.URL.c_str());
    UIWebView::loadRequest(network);
    return;
  }
  const std::string cacheFolder = KXWCConfigCenter::shareCenter()->cachePath();
  const std::string filePath = pathWithoutParam(cacheFolder + "/" + *relative);
  if (!Files::exists(filePath) || Files::isDirectory(filePath)) {
    KXLog("KXCachedWebView load cache fail: No file of Path : [ %s ]", filePath.c_str());
    UIWebView::loadRequest(network);
    return;
  }
  // The relative path is address text already; only the folder is escaped.
  const std::string local = "file://" + Text::percentEncodeLegacy(cacheFolder, "") + "/" + *relative;
  KXLog("KXCachedWebView load request: [ %s ]", local.c_str());
  UIWebView::loadRequest(NSURLRequest::requestWithURL(local));
}

}  // namespace kelvo
