#include "account/CookieManager.h"

#include <optional>
#include <string>

#include "foundation/util/CommonUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/Url.h"
#include "platform/net/HttpResponse.h"

namespace kelvo {

std::shared_ptr<CookieManager> CookieManager::sharedManager() {
  static const std::shared_ptr<CookieManager> instance(new CookieManager());
  return instance;
}

void CookieManager::updateCookieExpiresWithResponse(const HttpResponse& response) {
  const auto headers = response.headerValues("Set-Cookie");
  if (headers.empty()) return;
  const auto url = Url::parse(response.url);
  if (!url) return;
  const double now = currentDate();
  const double delta = CommonUtil::getServerTimeDelta();
  auto store = CookieStorage::sharedHTTPCookieStorage();
  for (const auto& header : headers) {
    std::optional<HTTPCookie> cookie = HTTPCookie::cookieFromSetCookieHeader(header, *url, now);
    if (!cookie) continue;
    // The server dates its cookies by its own clock; the same instant on the
    // phone's clock is that date minus the difference.
    if (cookie->expiresDate) *cookie->expiresDate -= delta;
    store->setCookie(*cookie);
  }
}

}  // namespace kelvo
