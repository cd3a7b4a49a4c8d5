// The user area's money requests that other screens use: the reward amounts
// a pupil may offer on a question ("mobile/pibBetArr4Question.json"), told
// to one delegate. Process-wide singleton (getInstance); main thread.
#pragma once

#include <memory>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;
class UserMoney;

class GetAvailableRewardPibbetDelegate {
 public:
  virtual ~GetAvailableRewardPibbetDelegate() = default;
  // One UserMoney per number of "result.value.pibBetArr4Question", in order
  // (entries that are not numbers are skipped); possibly empty.
  virtual void didGetAvailableRewardPibbetSuccess(const std::vector<std::shared_ptr<UserMoney>>& moneys) = 0;
  // A failed request, or a reply without that list (code -2049).
  virtual void didGetAvailableRewardPibbetFail(const std::shared_ptr<ServiceResultObject>& result) = 0;
};

class MoneyService : public KXHttpRequestService {
 public:
  static constexpr const char* kRewardPibbetPath = "mobile/pibBetArr4Question.json";

  static std::shared_ptr<MoneyService> getInstance();
  ~MoneyService() override;

  // Not owned; the delegate at the time of the answer hears it.
  void setGetAvailableRewardPibbetDelegate(const std::shared_ptr<GetAvailableRewardPibbetDelegate>& delegate) {
    rewardDelegate_ = delegate;
  }
  // GET of the amounts; a request already running is replaced.
  void startGetAvailableRewardPibbet();
  // The running request ends unheard.
  void cancelGetAvailableRewardPibbet();

 private:
  MoneyService();

  std::weak_ptr<GetAvailableRewardPibbetDelegate> rewardDelegate_;
  // The caller of the running request; replaced on cancel so that a late
  // answer finds nobody.
  std::shared_ptr<int> rewardCaller_;
};

}  // namespace kelvo
