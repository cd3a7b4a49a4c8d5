// Small app-wide state: the review flag (whether the server has declared
// this build reviewed; some features stay hidden until it has), the push
// device token, the remembered telecom-binding switch and the app-spread
// callback after each login. Created on first use during launch and kept for
// the process, observing login and logout from then on. Process-wide
// singleton (sharedManager); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/app/GetAppSpreadCallbackDelegate.h"
#include "account/app/GetVerifyVersionDelegate.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class AppManager : public GetVerifyVersionDelegate,
                   public GetAppSpreadCallbackDelegate,
                   public std::enable_shared_from_this<AppManager> {
 public:
  static std::shared_ptr<AppManager> sharedManager();
  // Drops the shared manager (a request under way ends unheard); the next
  // sharedManager() makes a new one.
  static void resetForTesting();
  ~AppManager() override;

  // YES once stored; otherwise asks the server (unless a request is already
  // running) and answers NO: callers ask again later.
  bool isVerifyPassed();
  // Stores the flag (its presence means passed).
  void setVerifyPassed(bool passed);
  bool getVerifyPassed() const;

  // A remembered YES, else the switch section's value (remembered), else NO.
  bool isSupportedTelecomPhone();
  bool getTelecomPhoneIdentifier() const;
  void setTelecomPhoneIdentifier(bool supported);

  // The push token as text; "" when none is stored.
  void saveApplicationToken(const std::string& token);
  std::string getApplicationToken() const;
  void clearApplicationToken();

  // Starts the app-spread callback request; each callback URL of its reply
  // is then requested once.
  void handleAppSpread();

  void handleLoginNotification(const Notification& notification);
  void handleLogoutNotification(const Notification& notification);

  // GetVerifyVersionDelegate.
  void didGetVerifyVersionCodeSuccess(std::int64_t verifyCode) override;
  void didGetVerifyVersionCodeFail(const std::shared_ptr<ServiceResultObject>& result) override;
  // GetAppSpreadCallbackDelegate.
  void didGetAppSpreadCallbackSuccess(const Value& callBackUrlMap) override;
  void didGetAppSpreadCallbackFail(const std::shared_ptr<ServiceResultObject>& result) override;

 private:
  AppManager() = default;
  void init();

  // A review flag request is running.
  bool verifyLoading_ = false;
};

}  // namespace kelvo
