#include "social/service/DisBindingWBService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "social/WeiboAccount.h"
#include "social/WeiboManager.h"

namespace kelvo {

std::shared_ptr<DisBindingWBService> DisBindingWBService::getInstance() {
  return sharedInstance<DisBindingWBService>([] { return new DisBindingWBService; });
}

DisBindingWBService::DisBindingWBService() = default;
DisBindingWBService::~DisBindingWBService() = default;

void DisBindingWBService::startDisBindingWB(const std::shared_ptr<WeiboAccount>& account,
                                            const std::shared_ptr<void>& object, ResultBlock block) {
  Value values = Value::object();
  if (account) values["bindingType"] = account->weiboType;
  startHttpRequest(getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [account, block = std::move(block)](const ServiceReply& reply) {
                     if (reply.result->code == 0 && account) WeiboManager::sharedManager()->cleanAccount(*account);
                     if (block) block(reply.result);
                   }));
}

void DisBindingWBService::stopDisBindingWB(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
