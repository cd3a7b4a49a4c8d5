#include "social/service/BindingWBService.h"

#include <utility>

#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "social/WeiboAccount.h"
#include "social/WeiboManager.h"

namespace kelvo {

std::shared_ptr<BindingWBService> BindingWBService::getInstance() {
  return sharedInstance<BindingWBService>([] { return new BindingWBService; });
}

BindingWBService::BindingWBService() = default;
BindingWBService::~BindingWBService() = default;

void BindingWBService::startBindingWB(const std::shared_ptr<WeiboAccount>& account,
                                      const std::shared_ptr<void>& object, ResultBlock block) {
  Value values = Value::object();
  if (account) {
    values["bindingAccount"] = account->weiboAccount;
    values["bindingToken"] = account->weiboToken;
    values["bindingType"] = static_cast<unsigned>(account->weiboType);
  }
  startHttpRequest(getRequestUrl(kPath), values, object,
                   ServiceReply::whenFinished(object, [account, block = std::move(block)](const ServiceReply& reply) {
                     if (reply.result->code == 0) WeiboManager::sharedManager()->saveAccount(account);
                     if (block) block(reply.result);
                   }));
}

void BindingWBService::stopBindingWB(const void* object) { stopHttpRequest(getRequestUrl(kPath), object); }

}  // namespace kelvo
