#include "user/service/MoneyService.h"

#include "foundation/service/ServiceResultObject.h"
#include "user/service/MoneyServiceNetImpl.h"

namespace kelvo {

std::shared_ptr<MoneyService> MoneyService::getInstance() {
  static const std::shared_ptr<MoneyService> instance = [] {
    std::shared_ptr<MoneyService> made(new MoneyService);
    made->netImpl_->setDelegate(made);
    return made;
  }();
  return instance;
}

MoneyService::MoneyService() : netImpl_(MoneyServiceNetImpl::getInstance()) {}
MoneyService::~MoneyService() = default;

void MoneyService::startGetAvailableRewardPibbet() { netImpl_->startGetAvailableRewardPibbet(); }

void MoneyService::cancelGetAvailableRewardPibbet() { netImpl_->cancelGetAvailableRewardPibbet(); }

void MoneyService::resultOfGetAvailableRewardPibbet(const std::shared_ptr<ServiceResultObject>& result,
                                                    const std::vector<std::shared_ptr<UserMoney>>& moneys) {
  auto delegate = rewardDelegate_.lock();
  if (!delegate) return;
  // The older services know one success code.
  if (result->code == 0) {
    delegate->didGetAvailableRewardPibbetSuccess(moneys);
  } else {
    delegate->didGetAvailableRewardPibbetFail(result);
  }
}

}  // namespace kelvo
