// The application delegate: the launch order, pinned by what each step
// leaves; the first requests' identity; the device token; the life cycle
// (background report, heartbeat, foreground notices, session check); URLs
// handed in; the push-off reminder and the rating prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "ShellFixture.h"
#include "account/CookieManager.h"
#include "account/app/AppManager.h"
#include "account/manager/UserDefaultHandler.h"
#include "account/manager/UserDefaultKeys.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/app/UserAgentProvider.h"
#include "kit/modal/KXAlertView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/CurrentThread.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/IFlySpeechUtility.h"
#include "platform/sdk/NCWidgetController.h"
#include "platform/sdk/QQApiInterface.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/TencentOAuth.h"
#include "platform/sdk/WXApi.h"
#include "platform/sdk/WeiboSDK.h"
#include "platform/uikit/UIAlertView.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIDevice.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "daily/view/OperatingActivityTipsView.h"
#include "shell/activity/ActivityTipsViewController.h"
#include "shell/app/AppDelegate.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/main/QKControllerManager.h"
#include "shell/tabbar/MainTabBarController.h"
#include "support/RecordedRequest.h"
#include "support/SettleNetwork.h"

namespace kelvo {
namespace {

using testing::AppFixture;

std::vector<std::string> eventIds() {
  std::vector<std::string> ids;
  for (const auto& event : KXUMSAgent::getInstance()->events()) ids.push_back(event.eventId);
  return ids;
}

bool logged(const std::string& id) {
  const auto ids = eventIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool callLogged(const std::string& line) {
  const auto& calls = SdkCallLog::calls();
  return std::find(calls.begin(), calls.end(), line) != calls.end();
}

std::shared_ptr<BaseNavigationViewController> mainNavigation() {
  return QKControllerManager::sharedManager()->mainNavigationController();
}

bool firstFindingDateStored() {
  return PropertyList::isDate(UserDefaults::standardUserDefaults()->objectForKey(UserDefaultKeys::kFirstFindingDate));
}

class AppLaunch : public AppFixture {};

TEST_F(AppLaunch, RunsItsStepsInOrderEachOnTheOneBefore) {
  struct Seen {
    bool agentStarted = false;
    std::string firstEvent;
    bool identityLoaded = false;
    bool enterTimesCounted = false;
    bool markDateBeforeManagers = true;
    bool markDateAfterManagers = false;
    bool windowBeforeWatcher = false;
    bool watcherRunning = false;
    std::string threadAtWindow;
  } seen;
  launch(Value::object(), [&](const std::string& step) {
    if (step == "analytics") {
      auto agent = KXUMSAgent::getInstance();
      seen.agentStarted = agent->isStarted() && agent->firstEventId() == "1001";
      seen.firstEvent = agent->events().empty() ? "" : agent->events().front().eventId;
      seen.identityLoaded = !UserAgentProvider::getUserAgent().starts_with("_");
    } else if (step == "user-defaults") {
      seen.enterTimesCounted = UserDefaultHandler::getEnterAppTimes() >= 1;
    } else if (step == "login") {
      seen.markDateBeforeManagers = firstFindingDateStored();
    } else if (step == "data-managers") {
      // The daily marks count days from their first day, stored by initData.
      seen.markDateAfterManagers = firstFindingDateStored();
    } else if (step == "main-window") {
      seen.windowBeforeWatcher = delegate->window() && delegate->window()->isKeyWindow() &&
                                 !ActivityTipsViewController::getInstance()->running();
      seen.threadAtWindow = CurrentThread::name();
    } else if (step == "activity-tips") {
      seen.watcherRunning = ActivityTipsViewController::getInstance()->running();
    }
  });
  EXPECT_EQ(steps, (std::vector<std::string>{"logger", "analytics", "user-defaults", "login", "data-managers",
                                             "version-check", "web-cache", "main-window", "activity-tips", "speech"}));
  EXPECT_TRUE(seen.agentStarted);
  EXPECT_EQ(seen.firstEvent, "1002");
  EXPECT_TRUE(seen.identityLoaded);
  EXPECT_TRUE(seen.enterTimesCounted);
  EXPECT_FALSE(seen.markDateBeforeManagers);
  EXPECT_TRUE(seen.markDateAfterManagers);
  EXPECT_TRUE(seen.windowBeforeWatcher);
  // The main thread is named after the window is built.
  EXPECT_EQ(seen.threadAtWindow, "");
  EXPECT_EQ(CurrentThread::name(), "UI");
  EXPECT_TRUE(seen.watcherRunning);
  EXPECT_TRUE(delegate->isMainTabControllerCompleted());
  // The social clients are registered before the speech client is made,
  // which comes last.
  const auto& calls = SdkCallLog::calls();
  // WeChat first, with the bundle's app id and the description "kelvo".
  auto social = std::find(calls.begin(), calls.end(), "WXApi registerApp wx0000000000000000 kelvo");
  auto speech = std::find(calls.begin(), calls.end(), "IFlySetting setLogFile -1");
  ASSERT_NE(social, calls.end());
  ASSERT_NE(speech, calls.end());
  EXPECT_LT(social, speech);
  EXPECT_EQ(IFlySpeechUtility::lastParameters(), "appid=5f3a9c21,timeout=20000");
  // Becoming active flags the Today widget.
  EXPECT_TRUE(callLogged("NCWidgetController setHasContent YES com.morrant.kelvo.todaywidget"));
}

using Registration = UIApplication::RemoteNotificationRegistration;
using RegistrationKind = Registration::Kind;

TEST_F(AppLaunch, OnIOS7RegistersThePushTypes) {
  UIDevice::currentDevice()->setSystemVersion("7.1");
  launch();
  EXPECT_EQ(app->remoteNotificationRegistrations(), (std::vector<Registration>{{RegistrationKind::Types, 7}}));
}

TEST_F(AppLaunch, OnIOS8RegistersTheSettingsThenAsksForAToken) {
  UIDevice::currentDevice()->setSystemVersion("8.0");
  launch();
  EXPECT_EQ(app->remoteNotificationRegistrations(),
            (std::vector<Registration>{{RegistrationKind::UserNotificationSettings, 7},
                                       {RegistrationKind::RemoteNotifications, 0}}));
}

TEST_F(AppLaunch, TheSpeechIdComesFromTheEnvironmentBeforeTheBundle) {
  ::setenv(AppDelegate::kSpeechAppIdVariable, "0badc0de", 1);
  EXPECT_EQ(AppDelegate::speechAppId(), "0badc0de");
  ::unsetenv(AppDelegate::kSpeechAppIdVariable);
  EXPECT_EQ(AppDelegate::speechAppId(), "5f3a9c21");
}

TEST_F(AppLaunch, LogsTheStoredAccountInAndEveryRequestCarriesTheIdentity) {
  launch();
  ASSERT_TRUE(waitFor([] { return UserCenter::myUserCenter()->isLoggedIn(); }));
  ASSERT_TRUE(waitFor([&] { return requestsTo("/m/s/setting.json") > 0; }));
  const auto login = server.requestsTo("/mobile/login.json");
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].formField("pwd"), "fe01ce2a7fbac8fafaed7c982a04e229");
  for (const auto& request : server.requests()) {
    // The reachability probe and the chat skins' pictures are plain reads
    // of the file manager, which carry no identity on the phone either.
    if (request.path == "/" || request.path.rfind("/mobile/i/item/bubble/", 0) == 0) continue;
    SCOPED_TRACE(request.path);
    EXPECT_FALSE(request.header("User-Agent").value_or("").empty());
    EXPECT_FALSE(request.header("KX-UA").value_or("").empty());
  }
  const auto settings = server.requestsTo("/m/s/setting.json").front();
  const auto field = [&](const char* name) {
    return settings.queryParam(name).value_or(settings.formField(name).value_or(""));
  };
  EXPECT_FALSE(field("channel").empty());
  EXPECT_FALSE(field("v").empty());
}

TEST_F(AppLaunch, TheDeviceTokenReachesTheServerAsBareHex) {
  app->setPushServiceToken(std::nullopt);
  launch();
  ASSERT_TRUE(app->deliverDeviceToken(Bytes{0x0a, 0xbc, 0x00, 0xff}));
  ASSERT_TRUE(waitFor([&] { return requestsTo("/mobile/iostoken.json") > 0 && requestsTo("/mobile/setIosDevices.json") > 0; }));
  EXPECT_EQ(server.requestsTo("/mobile/iostoken.json").back().formField("token"), "0abc00ff");
  EXPECT_EQ(server.requestsTo("/mobile/setIosDevices.json").back().formField("iosToken"), "0abc00ff");
  EXPECT_EQ(AppManager::sharedManager()->getApplicationToken(), "0abc00ff");
}

TEST_F(AppLaunch, APushInTheOptionsIsHandledOnceTheWindowAndTheWatcherExist) {
  app->setApplicationIconBadgeNumber(5);
  const Value payload = {{"aps", {{"badge", 2}, {"alert", "活动"}}}, {"messageType", -1}};
  launch(Value{{UIApplicationLaunchOptionsRemoteNotificationKey, payload}});
  // The watcher heard the push (badge lowered), and the activation after the
  // launch showed the pop-up and counted the click on the push.
  EXPECT_EQ(app->applicationIconBadgeNumber(), 3);
  auto tips = ActivityTipsViewController::getInstance();
  ASSERT_TRUE(tips->lastTipsView());
  EXPECT_TRUE(tips->lastTipsView()->isShowing());
  EXPECT_FALSE(tips->needShowingActivityTips());
  EXPECT_TRUE(logged("9702"));
  EXPECT_TRUE(logged("9703"));
}

TEST_F(AppLaunch, TheBackgroundReportsTheScreensShownTopFirst) {
  launch();
  auto pushed = ScreenTable::create("SearchInputViewController");
  mainNavigation()->pushViewController(pushed, false);
  app->simulateEnterBackground();
  EXPECT_EQ(KXUMSAgent::getInstance()->lastPageArray(),
            (std::vector<std::string>{"SearchInputViewController", "HomePageViewController"}));
}

TEST_F(AppLaunch, TheHeartbeatStopsInTheBackgroundAndBeatsAtActivationThenEveryFiveMinutes) {
  auto clock = installManualClock(1.8e9);
  launch();
  ASSERT_TRUE(waitFor([] { return UserCenter::myUserCenter()->isLoggedIn(); }));
  ASSERT_TRUE(waitFor([&] { return requestsTo("/mobile/heartBeat.json") >= 1; }));
  const std::size_t atLaunch = requestsTo("/mobile/heartBeat.json");
  RunLoop::main().advance(300);
  ASSERT_TRUE(waitFor([&] { return requestsTo("/mobile/heartBeat.json") == atLaunch + 1; }));
  app->simulateEnterBackground();
  RunLoop::main().advance(900);
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(requestsTo("/mobile/heartBeat.json"), atLaunch + 1);
  app->simulateBecomeActive();
  ASSERT_TRUE(waitFor([&] { return requestsTo("/mobile/heartBeat.json") == atLaunch + 2; }));
}

TEST_F(AppLaunch, ForegroundOnTheQuestionListTabAsksForTheRatingAndARefresh) {
  struct Row {
    const char* name;
    std::int64_t page;
    bool pushOver;
    bool posts;
  };
  const Row rows[] = {
      {"question list tab", 0, false, true},
      {"another tab", 2, false, false},
      {"a screen over the question list", 0, true, false},
  };
  launch();
  std::vector<std::string> heard;
  auto center = NotificationCenter::defaultCenter();
  std::vector<ObserverToken> listening;
  for (const char* name : {AppDelegate::kGoDiscribeSecond, AppDelegate::kAutoRefresh}) {
    listening.push_back(
        center->addObserver(name, nullptr, [&heard, name](const Notification&) { heard.emplace_back(name); }));
  }
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    heard.clear();
    mainNavigation()->popToRootViewControllerAnimated(false);
    QKControllerManager::sharedManager()->rootTabBarController()->gotoPage(row.page);
    if (row.pushOver) mainNavigation()->pushViewController(std::make_shared<BaseViewController>(), false);
    app->simulateEnterBackground();
    app->simulateBecomeActive();
    if (row.posts) {
      EXPECT_EQ(heard, (std::vector<std::string>{AppDelegate::kGoDiscribeSecond, AppDelegate::kAutoRefresh}));
    } else {
      EXPECT_TRUE(heard.empty());
    }
  }
  // `heard` goes with this test; later posts must not reach it.
  for (auto token : listening) center->removeObserver(token);
}

TEST_F(AppLaunch, ForegroundWithAnExpiredSessionCookieLogsOut) {
  auto clock = installManualClock(1.8e9);
  launch();
  ASSERT_TRUE(waitFor([] { return UserCenter::myUserCenter()->isLoggedIn(); }));
  app->simulateEnterBackground();
  // The demo session cookies last 30 days.
  clock->setDate(1.8e9 + 31 * 86400.0);
  app->simulateBecomeActive();
  EXPECT_FALSE(UserCenter::myUserCenter()->isLoggedIn());
}

TEST_F(AppLaunch, ForegroundRegistersTheDailySwitchOnlyWithAStoredToken) {
  app->setPushServiceToken(std::nullopt);
  launch();
  app->simulateEnterBackground();
  app->simulateBecomeActive();
  ASSERT_TRUE(testing::settleNetwork());
  EXPECT_EQ(requestsTo("/mobile/setIosDevices.json"), 0u);
  AppManager::sharedManager()->saveApplicationToken("beef");
  app->simulateEnterBackground();
  app->simulateBecomeActive();
  ASSERT_TRUE(waitFor([&] { return requestsTo("/mobile/setIosDevices.json") == 1; }));
  EXPECT_EQ(server.requestsTo("/mobile/setIosDevices.json").front().formField("iosToken"), "beef");
}

TEST_F(AppLaunch, URLsGoToTheSearchJumpOrToTheSocialClientsInTheirOrder) {
  struct Row {
    const char* name;
    const char* url;
    bool tencentCan, tencentHandles, wechat;
    bool answer;
    std::vector<std::string> offeredTo;
  };
  const Row rows[] = {
      {"search jump", "TodayWidget://JumpSearch", false, false, false, true, {}},
      {"widget, other host", "TodayWidget://Other", false, false, false, true,
       {"QQApiInterface", "TencentOAuth CanHandle", "WXApi", "WeiboSDK"}},
      {"QQ sign-in takes it", "tencent1://qzapp", true, false, false, false,
       {"QQApiInterface", "TencentOAuth CanHandle", "TencentOAuth Handle"}},
      {"WeChat takes it", "wx1://pay", false, false, true, true, {"QQApiInterface", "TencentOAuth CanHandle", "WXApi"}},
      {"nobody takes it", "wb1://x", false, false, false, true,
       {"QQApiInterface", "TencentOAuth CanHandle", "WXApi", "WeiboSDK"}},
  };
  launch();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SdkCallLog::clear();
    TencentOAuth::setCanHandleOpenURLAnswer(row.tencentCan);
    TencentOAuth::setHandleOpenURLAnswer(row.tencentHandles);
    WXApi::setHandleOpenURLAnswer(row.wechat);
    EXPECT_EQ(delegate->applicationHandleOpenURL(*app, row.url), row.answer);
    std::vector<std::string> offered;
    for (const auto& call : SdkCallLog::calls()) {
      std::string who = call.substr(0, call.find(' '));
      if (call.rfind("TencentOAuth CanHandleOpenURL", 0) == 0) who = "TencentOAuth CanHandle";
      if (call.rfind("TencentOAuth HandleOpenURL", 0) == 0) who = "TencentOAuth Handle";
      offered.push_back(who);
    }
    EXPECT_EQ(offered, row.offeredTo);
  }
}

TEST_F(AppLaunch, TheSearchJumpTwiceKeepsOneSearchScreen) {
  launch();
  const std::size_t depth = mainNavigation()->viewControllers().size();
  delegate->toSearchView();
  settle();
  mainNavigation()->pushViewController(std::make_shared<BaseViewController>(), false);
  delegate->toSearchView();
  settle();
  ASSERT_EQ(mainNavigation()->viewControllers().size(), depth + 1);
  EXPECT_TRUE(ScreenTable::isKindOf(*mainNavigation()->topViewController(), "SearchInputViewController"));
}

TEST_F(AppLaunch, ThePushOffReminderShowsOnceAndNotAfterNeverAgain) {
  app->setPushServiceToken(std::nullopt);
  launch();
  auto reminder = delegate->alertViewNotificationSetting();
  ASSERT_TRUE(reminder);
  EXPECT_EQ(reminder->tag(), AppDelegate::kNotificationSettingAlertTag);
  delegate->showNotificationsSettingAlert();
  EXPECT_EQ(delegate->alertViewNotificationSetting(), reminder);
  delegate->alertViewClickedButtonAtIndex(*reminder, reminder->cancelButtonIndex());
  EXPECT_FALSE(delegate->alertViewNotificationSetting());
  EXPECT_TRUE(logged("9803"));
  app->simulateEnterBackground();
  app->simulateBecomeActive();
  EXPECT_FALSE(delegate->alertViewNotificationSetting());
}

TEST_F(AppLaunch, ThePushOffReminderStaysAwayOnceThePhoneIsRegistered) {
  launch();
  EXPECT_FALSE(delegate->alertViewNotificationSetting());
}

TEST_F(AppLaunch, TheRatingCounterPromptsOnTheSeventhAdoption) {
  struct Row {
    const char* name;
    bool enabled;
    std::int64_t counter;
    bool prompts;
    std::int64_t counterAfter;
  };
  const Row rows[] = {
      {"seventh", true, 7, true, 1},
      {"third", true, 3, false, 4},
      {"switched off", false, 7, false, 7},
  };
  launch();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    UserDefaultHandler::setShowedDiscribeAlertView(row.enabled);
    UserDefaultHandler::setShowDiscribeAlertViewCount(row.counter);
    const auto before = UIScreenProbe::findViews<KXAlertView>().size();
    NotificationCenter::defaultCenter()->post(AppDelegate::kGoDiscribe);
    settle();
    EXPECT_EQ(UIScreenProbe::findViews<KXAlertView>().size() > before, row.prompts);
    EXPECT_EQ(UserDefaultHandler::getShowDiscribeAlertViewCount(), row.counterAfter);
    for (auto& alert : UIScreenProbe::findViews<KXAlertView>()) alert->dismissWithButtonIndex(0);
    settle();
  }
}

TEST_F(AppLaunch, TheRatingPromptsOkayButtonOpensTheStoreAndEndsThePrompts) {
  launch();
  UserDefaultHandler::setShowedDiscribeAlertView(true);
  UserDefaultHandler::setShowDiscribeAlertViewCount(7);
  NotificationCenter::defaultCenter()->post(AppDelegate::kGoDiscribe);
  settle();
  ASSERT_TRUE(UIScreenProbe::tapViewWithText("赞一个"));
  settle();
  EXPECT_FALSE(UserDefaultHandler::getShowedDiscribeAlertView());
  ASSERT_FALSE(app->openedURLs().empty());
  EXPECT_EQ(app->openedURLs().back(), KELVO_APP_STORE_URL);
  const auto ids = eventIds();
  auto first = std::find(ids.begin(), ids.end(), "2601");
  ASSERT_NE(first, ids.end());
  ASSERT_NE(first + 1, ids.end());
  EXPECT_EQ(*(first + 1), "9802");
}

TEST_F(AppLaunch, NoWidgetControllerNoWidgetFlag) {
  NCWidgetController::setClassExistsForTesting(false);
  launch();
  EXPECT_FALSE(callLogged("NCWidgetController setHasContent YES com.morrant.kelvo.todaywidget"));
  NCWidgetController::setClassExistsForTesting(true);
}

}  // namespace
}  // namespace kelvo
