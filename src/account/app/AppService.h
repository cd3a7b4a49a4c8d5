// The older request facade of the app-wide requests: the review flag, the
// app-spread callback and its follow-up requests, the open-client report and
// feedback. Passes each reply of its network side to the delegate of that
// operation: code 0 to the success callback, any other to the failure
// callback. Process-wide singleton (getInstance); delegates are held weakly.
// Main thread.
#pragma once

#include <memory>
#include <string>

#include "account/app/AppServiceNetImplDelegate.h"

namespace kelvo {

class AppServiceNetImpl;
class CheckAppVersionDelegate;
class FeedbackDelegate;
class GetAppSpreadCallbackDelegate;
class GetVerifyVersionDelegate;

class AppService : public AppServiceNetImplDelegate, public std::enable_shared_from_this<AppService> {
 public:
  static std::shared_ptr<AppService> getInstance();

  void startGetVerifyVersion();
  void cancelGetVerifyVersion();
  void startGetAppSpreadCallback();
  void cancelGetAppSpreadCallback();
  // POSTs to `url` with no values; nobody hears of the reply.
  void requestAppSpread(const std::string& url);
  // Reported each time the app becomes active; nobody hears of the reply.
  void startOpenClient();
  void startFeedback(const std::string& message);
  // The older version check does nothing.
  void startCheckAppVersion();
  void cancelCheckAppVersion();

  std::weak_ptr<GetVerifyVersionDelegate> getVerifyVersionDelegate;
  std::weak_ptr<GetAppSpreadCallbackDelegate> getAppSpreadCallbackDelegate;
  std::weak_ptr<FeedbackDelegate> feedbackDelegate;
  std::weak_ptr<CheckAppVersionDelegate> checkAppVersionDelegate;

  // AppServiceNetImplDelegate.
  void resultOfFeedback(const std::shared_ptr<ServiceResultObject>& result, const std::string& message) override;
  void resultOfCheckAppVersion(const std::shared_ptr<ServiceResultObject>& result, const Value& reply) override;
  void resultOfGetVerifyVersion(const std::shared_ptr<ServiceResultObject>& result, std::int64_t verifyCode) override;
  void resultOfGetAppSpreadCallback(const std::shared_ptr<ServiceResultObject>& result,
                                    const Value& callBackUrlMap) override;
  void resultOfOpenClient(const std::shared_ptr<ServiceResultObject>& result) override;

 private:
  AppService() = default;

  std::shared_ptr<AppServiceNetImpl> netImpl_;
};

}  // namespace kelvo
