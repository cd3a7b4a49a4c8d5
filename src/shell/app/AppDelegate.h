// The application delegate: brings every process-wide service up in a fixed
// order at launch, builds the main window, answers the life-cycle changes,
// routes URLs handed in by other applications, registers the push token,
// keeps the clock offset to the server, owns the push-off reminder and the
// rating prompt, and handles push payloads (AppDelegatePush.cpp). One per
// process, made by UIApplicationMain; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/common/GetServerTimeDelegate.h"
#include "daily/service/SetDailySwitchStateDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIAlertView.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UIResponder.h"

namespace kelvo {

class BaseNavigationViewController;
class UIWindow;

class AppDelegate : public UIResponder,
                    public UIApplicationDelegate,
                    public GetServerTimeDelegate,
                    public SetDailySwitchStateDelegate,
                    public UIAlertViewDelegate {
 public:
  // Told after each launch step with its name ("logger", "analytics", ...),
  // for the host's progress lines.
  using StepObserver = std::function<void(const std::string& step)>;

  static constexpr std::int64_t kNotificationSettingAlertTag = 8881;
  static constexpr const char* kNotificationSettingAlertTitle =
      "Hi，你关闭了Kelvo的消息推送，这样有了新的答案和讨论，Kelvito可能没法及时通知你。你可以到\"设置-通知中心-"
      "Kelvo\"中打开。";
  static constexpr const char* kRatingTitle = "亲，给Kelvito点个赞吧，求好评求支持~";
  static constexpr const char* kTodayWidgetIdentifier = "com.morrant.kelvo.todaywidget";
  static constexpr const char* kUpdateUserMsgKey = "updateUserMsgKey";
  static constexpr const char* kAutoRefresh = "AutoRefresh";
  static constexpr const char* kGoDiscribe = "godiscribe_perference";
  static constexpr const char* kGoDiscribeSecond = "godiscribe_second_perference";
  static constexpr std::int64_t kRatingCounterTop = 7;
  // The bundle's Info.plist key of the speech application id, and the
  // environment variable that overrides it.
  static constexpr const char* kSpeechAppIdKey = "KelvoSpeechAppID";
  static constexpr const char* kSpeechAppIdVariable = "KELVO_SPEECH_APP_ID";

  AppDelegate();
  ~AppDelegate() override;

  void setStepObserver(StepObserver observer) { stepObserver_ = std::move(observer); }

  // ---- UIApplicationDelegate ----
  bool applicationDidFinishLaunchingWithOptions(UIApplication& application, const Value& launchOptions) override;
  void applicationWillResignActive(UIApplication& application) override;
  void applicationDidEnterBackground(UIApplication& application) override;
  void applicationWillEnterForeground(UIApplication& application) override;
  void applicationDidBecomeActive(UIApplication& application) override;
  void applicationWillTerminate(UIApplication& application) override;
  bool applicationOpenURL(UIApplication& application, const std::string& url, const std::string& sourceApplication,
                          const Value& annotation) override;
  bool applicationHandleOpenURL(UIApplication& application, const std::string& url) override;
  void applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application,
                                                                  const Bytes& deviceToken) override;
  void applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication& application,
                                                                  const Error& error) override;
  void applicationDidReceiveRemoteNotification(UIApplication& application, const Value& userInfo) override;

  // ---- GetServerTimeDelegate, SetDailySwitchStateDelegate, UIAlertViewDelegate ----
  void didGetServerTimeSuccess(const std::shared_ptr<ServerTime>& serverTime) override;
  void didGetServerTimeFail(const std::shared_ptr<ServiceResultObject>& result) override;
  void didSetDailySwitchStateSuccess(bool state) override;
  void didSetDailySwitchStateFail(const std::shared_ptr<ServiceResultObject>& result, bool state) override;
  void alertViewClickedButtonAtIndex(UIAlertView& alertView, std::int64_t buttonIndex) override;

  // ---- State ----
  const std::shared_ptr<UIWindow>& window() const { return window_; }
  const std::shared_ptr<BaseNavigationViewController>& viewController() const { return viewController_; }
  const std::shared_ptr<UIAlertView>& alertViewNotificationSetting() const { return alertViewNotificationSetting_; }
  std::int64_t dailyMessageDailyID() const { return dailyMessageDailyID_; }
  std::int64_t communityMessageID() const { return communityMessageID_; }
  // Whether a tab bar screen is in the main stack.
  bool isMainTabControllerCompleted() const;

  // ---- Operations ----
  // Opens the search input screen, or pops back to the one in the stack.
  void toSearchView();
  void startGetServerTime();
  void showNotificationsSettingAlert();
  void handleGoDiscribeNotification();
  void handleGoDiscribeSecondEnter();
  // The class names of the main stack, top first, a tab bar counted as its
  // selected tab's screen.
  std::vector<std::string> screenStack() const;
  // The hexadecimal digits of the token's bytes, lower case.
  static std::string tokenText(const Bytes& deviceToken);
  // The speech application id: the environment's override, else the
  // bundle's setting; empty when neither has one.
  static std::string speechAppId();

  // ---- Push handling ----
  void decodeOCRResultNotification(const Value& payload);
  void decodeCommunityPushNotification(const Value& payload);
  void decodeDailyPaperNotification(const Value& payload);
  void decodeAwakeUserNotification(const Value& payload);
  void showMessageBox(std::int64_t type);
  void showDailyDetailController();
  void showCommunityDetailController();
  // The message-box screen class of a push's type; empty for none.
  static std::string messageBoxClassForType(std::int64_t type);

 private:
  void stepDone(const char* step);
  void initializeUMS();
  void initializeUserDefaultHandler();
  void initializeDataManagers();
  void initializeWebCacheFramework();
  void initializeNotification();
  void registerForRemoteNotifications(UIApplication& application);
  void initIFlySpeechUtility();
  void showRatingPrompt();
  void reportScreenStack();
  bool applicationIsActive() const;

  StepObserver stepObserver_;
  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<BaseNavigationViewController> viewController_;
  std::shared_ptr<UIAlertView> alertViewNotificationSetting_;
  std::int64_t dailyMessageDailyID_ = 0;
  std::int64_t communityMessageID_ = 0;
  std::vector<ObserverToken> observers_;
};

}  // namespace kelvo
