// The network side of the app service: sends the review flag, app-spread,
// open-client and feedback requests on the older request path and hands each
// parsed reply to its delegate (the AppService facade). Replies arrive as
// notifications named by the request keys. Process-wide singleton
// (getInstance); main thread.
#pragma once

#include <memory>
#include <string>

#include "foundation/legacy/NetworkOperationItem.h"
#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class AppServiceNetImplDelegate;
class NetworkManager;

class AppServiceNetImpl : public std::enable_shared_from_this<AppServiceNetImpl> {
 public:
  // Request keys, also the names of the notifications bringing the replies.
  static constexpr const char* kFeedbackKey = "app$febc";
  static constexpr const char* kCheckAppVersionKey = "app$cavi";
  static constexpr const char* kGetVerifyVersionKey = "app$gvvc";
  static constexpr const char* kGetAppSpreadCallbackKey = "app$gtspcb";
  static constexpr const char* kRequestAppSpreadKey = "app$rqapps";
  static constexpr const char* kOpenClientKey = "app$opcl";

  static std::shared_ptr<AppServiceNetImpl> getInstance();
  ~AppServiceNetImpl();

  void setDelegate(std::weak_ptr<AppServiceNetImplDelegate> delegate) { delegate_ = std::move(delegate); }

  // GET "mobile/iOS/verifyVersion.json".
  void startGetVerifyVersion();
  void cancelGetVerifyVersion();
  // POST "ifa" to "appSpread/callBack.json"; nothing is sent when the
  // device has no advertising identifier.
  void startGetAppSpreadCallback();
  void cancelGetAppSpreadCallback();
  // POST with no values to `url`; the reply is dropped.
  void startRequestAppSpread(const std::string& url);
  // POST "mobile/openclient.json"; the reply's code goes to the delegate.
  void startOpenClient();
  // POST the message with the device and version to "mobile/feedback.json".
  void startFeedback(const std::string& message);
  // The older version check does nothing.
  void startCheckAppVersion() {}
  void cancelCheckAppVersion() {}

 private:
  AppServiceNetImpl();
  void init();

  void handleGetVerifyVersion(const Notification& notification);
  void handleGetAppSpreadCallback(const Notification& notification);
  void handleRequestAppSpread(const Notification& notification);
  void handleOpenClient(const Notification& notification);
  void handleFeedback(const Notification& notification);

  std::shared_ptr<NetworkManager> networkManager_;
  std::weak_ptr<AppServiceNetImplDelegate> delegate_;
  // Requests start and stop by these key objects.
  const NotificationKey feedbackKey_;
  const NotificationKey verifyVersionKey_;
  const NotificationKey appSpreadCallbackKey_;
  const NotificationKey requestAppSpreadKey_;
  const NotificationKey openClientKey_;
};

}  // namespace kelvo
