/*
 * Holds one shared manager and registers the client's user agent text as a registration default
 * under kUserAgentKey.
 */
#include "web/cache/WebViewManager.h"

#include "foundation/app/UserAgentProvider.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {

std::shared_ptr<WebViewManager> WebViewManager::sharedManager() {
  // A function-local static is built once, on the first call, and the language makes that start
  // thread-safe.
  static const std::shared_ptr<WebViewManager> instance(new WebViewManager());
  return instance;
}

void WebViewManager::modifyWebviewUserAgent() {
  UserDefaults::standardUserDefaults()->registerDefaults(Value{{kUserAgentKey, UserAgentProvider::getUserAgent()}});
}

}  // namespace kelvo
