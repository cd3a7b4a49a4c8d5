// The currency facade that other screens use. For now the reward amounts a
// pupil may offer on a question, told to one delegate: success for code 0,
// failure for any other code (1 included). Requests and replies go through
// MoneyServiceNetImpl, whose delegate this is. Process-wide singleton
// (getInstance); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "user/service/MoneyServiceNetImplDelegate.h"

namespace kelvo {

class MoneyServiceNetImpl;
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

class MoneyService : public MoneyServiceNetImplDelegate, public std::enable_shared_from_this<MoneyService> {
 public:
  static constexpr const char* kRewardPibbetPath = "mobile/pibBetArr4Question.json";

  // Created on first use, becoming the network side's delegate.
  static std::shared_ptr<MoneyService> getInstance();
  ~MoneyService() override;

  // Not owned; the delegate at the time of the answer hears it.
  void setGetAvailableRewardPibbetDelegate(const std::shared_ptr<GetAvailableRewardPibbetDelegate>& delegate) {
    rewardDelegate_ = delegate;
  }
  void startGetAvailableRewardPibbet();
  // Every running request ends unheard.
  void cancelGetAvailableRewardPibbet();

  // MoneyServiceNetImplDelegate. Only the reward amounts have a listener
  // here; the other replies have no caller yet and are dropped.
  void resultOfGetAvailableRewardPibbet(const std::shared_ptr<ServiceResultObject>& result,
                                        const std::vector<std::shared_ptr<UserMoney>>& moneys) override;
  void resultOfGetLeftAwardTimes(const std::shared_ptr<ServiceResultObject>&, std::int64_t) override {}
  void resultOfGetTiWenKaNumber(const std::shared_ptr<ServiceResultObject>&, std::int64_t) override {}
  void resultOfGetPibbetByShare(const std::shared_ptr<ServiceResultObject>&,
                                const std::optional<std::string>&) override {}

 private:
  MoneyService();

  std::shared_ptr<MoneyServiceNetImpl> netImpl_;
  std::weak_ptr<GetAvailableRewardPibbetDelegate> rewardDelegate_;
};

}  // namespace kelvo
