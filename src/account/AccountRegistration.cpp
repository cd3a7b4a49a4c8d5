#include "account/AccountRegistration.h"

#include "account/CookieManager.h"
#include "foundation/service/ServiceHooks.h"

namespace kelvo {

void registerAccount() {
  ServiceHooks::setCookieUpdater(
      [](const HttpResponse& response) { CookieManager::sharedManager()->updateCookieExpiresWithResponse(response); });
}

}  // namespace kelvo
