// The operating service the screens call: starts and cancels the full-screen
// advert list and activity tips requests, and routes each outcome to the
// operation's delegate (code 0 to its success method, any other code to its
// failure method). Process-wide singleton (getInstance) over
// OperatingServiceNetImpl. Main thread.
#pragma once

#include <memory>
#include <optional>

#include "account/activity/OperatingServiceNetImplDelegate.h"

namespace kelvo {

class GetActivityTipsConfigDelegate;
class GetFullScreenAdConfigDelegate;
class OperatingServiceNetImpl;

class OperatingService : public OperatingServiceNetImplDelegate {
 public:
  // Made on first use, as the network side's delegate.
  static std::shared_ptr<OperatingService> getInstance();
  ~OperatingService() override;

  void startGetFullScreenAdConfig();
  void cancelGetFullSceenAdConfig();
  void startGetActivityTipsConfig();
  void cancelGetActivityTipsConfig();

  void resultOfGetFullScreenAdConfig(const std::shared_ptr<ServiceResultObject>& result,
                                     const std::optional<Value>& config) override;
  void resultOfGetActivityTipsConfig(const std::shared_ptr<ServiceResultObject>& result,
                                     const std::shared_ptr<OperatingActivityTipsConfig>& config) override;

  // Not retained: a delegate going away stops hearing.
  std::weak_ptr<GetFullScreenAdConfigDelegate> getFullScreenAdConfigDelegate;
  std::weak_ptr<GetActivityTipsConfigDelegate> getActivityTipsConfigDelegate;

 private:
  OperatingService();

  std::shared_ptr<OperatingServiceNetImpl> netImpl_;
};

}  // namespace kelvo
