#include "daily/service/DailyService.h"

#include "daily/service/SetDailySwitchStateDelegate.h"
#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<DailyService> DailyService::getInstance() {
  static const std::shared_ptr<DailyService> instance(new DailyService());
  return instance;
}

void DailyService::startSetDailySwitchState(bool state, const std::string& token) {
  cancelSetDailySwitchState();
  // A fresh owner per request: cancelling drops it, so a stopped request's
  // reply reaches nobody.
  switchOwner_ = std::make_shared<int>(0);
  const Value values = {{"iosToken", token}, {"dailyPaper", state ? 1 : 0}};
  std::weak_ptr<DailyService> weak = std::static_pointer_cast<DailyService>(shared_from_this());
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kPost), getRequestUrl(kSetSwitchPath), values,
                   switchOwner_,
                   ServiceReply::whenFinished(switchOwner_, [weak, state](const ServiceReply& reply) {
                     auto self = weak.lock();
                     if (!self) return;
                     auto delegate = self->setDailySwitchStateDelegate_.lock();
                     if (!delegate) return;
                     if (reply.result->code == 0) {
                       delegate->didSetDailySwitchStateSuccess(state);
                     } else {
                       delegate->didSetDailySwitchStateFail(reply.result, state);
                     }
                   }));
}

void DailyService::cancelSetDailySwitchState() {
  if (!switchOwner_) return;
  stopHttpRequest(switchOwner_.get());
  switchOwner_.reset();
}

}  // namespace kelvo
