#include "user/service/MoneyService.h"

#include <utility>

#include "account/model/UserMoney.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"

namespace kelvo {

std::shared_ptr<MoneyService> MoneyService::getInstance() {
  static const std::shared_ptr<MoneyService> instance(new MoneyService);
  return instance;
}

MoneyService::MoneyService() = default;
MoneyService::~MoneyService() = default;

void MoneyService::startGetAvailableRewardPibbet() {
  cancelGetAvailableRewardPibbet();
  rewardCaller_ = std::make_shared<int>(0);
  std::weak_ptr<MoneyService> weak = std::static_pointer_cast<MoneyService>(shared_from_this());
  startHttpRequest(getRequestUrl(kRewardPibbetPath), Value::object(), rewardCaller_,
                   ServiceReply::whenFinished(rewardCaller_, [weak](const ServiceReply& reply) {
                     auto self = weak.lock();
                     if (!self) return;
                     self->rewardCaller_.reset();
                     auto delegate = self->rewardDelegate_.lock();
                     if (!delegate) return;
                     if (!reply.result->success()) {
                       delegate->didGetAvailableRewardPibbetFail(reply.result);
                       return;
                     }
                     const Value* list = nullptr;
                     if (reply.json && reply.json->is_object()) {
                       const Value& json = *reply.json;
                       if (json.contains("result") && json["result"].is_object() &&
                           json["result"].contains("value") && json["result"]["value"].is_object() &&
                           json["result"]["value"].contains("pibBetArr4Question") &&
                           json["result"]["value"]["pibBetArr4Question"].is_array()) {
                         list = &json["result"]["value"]["pibBetArr4Question"];
                       }
                     }
                     if (!list) {
                       delegate->didGetAvailableRewardPibbetFail(ServiceResultObject::resultObjectWithCode(
                           ServiceResultObject::kMalformedReply, ServiceResultObject::kMalformedReplyDetail));
                       return;
                     }
                     std::vector<std::shared_ptr<UserMoney>> moneys;
                     for (const auto& entry : *list) {
                       const auto number = NumberRange::integerInRange(entry);
                       if (!number) continue;
                       auto money = std::make_shared<UserMoney>();
                       money->pibbetNum = static_cast<std::int32_t>(*number);
                       moneys.push_back(std::move(money));
                     }
                     delegate->didGetAvailableRewardPibbetSuccess(moneys);
                   }));
}

void MoneyService::cancelGetAvailableRewardPibbet() {
  if (!rewardCaller_) return;
  stopHttpRequest(rewardCaller_.get());
  rewardCaller_.reset();
}

}  // namespace kelvo
