// The daily feed's requests. For now the push switch: whether the daily
// article push goes to this device's token. Process-wide singleton
// (getInstance); the delegate is held without ownership. Main thread.
#pragma once

#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class SetDailySwitchStateDelegate;

class DailyService : public KXHttpRequestService {
 public:
  static constexpr const char* kSetSwitchPath = "mobile/setIosDevices.json";

  static std::shared_ptr<DailyService> getInstance();

  void setSetDailySwitchStateDelegate(const std::shared_ptr<SetDailySwitchStateDelegate>& delegate) {
    setDailySwitchStateDelegate_ = delegate;
  }
  // POSTs "iosToken" and "dailyPaper" (1 on, 0 off); code 0 is success,
  // anything else a failure, each told with the state sent.
  void startSetDailySwitchState(bool state, const std::string& token);
  // Stops the running request: its delegate is not told.
  void cancelSetDailySwitchState();

 private:
  DailyService() = default;

  std::weak_ptr<SetDailySwitchStateDelegate> setDailySwitchStateDelegate_;
  std::shared_ptr<int> switchOwner_;
};

}  // namespace kelvo
