#include "AppFixture.h"

#include "ShellFixture.h"
#include "account/manager/UserDefaultHandler.h"
#include "account/manager/UserDefaultKeys.h"
#include "account/session/HeartBeatTimer.h"
#include "community/screen/CommunityScreensRegistration.h"
#include "daily/view/OperatingActivityTipsView.h"
#include "foundation/log/LogUtil.h"
#include "kit/modal/KXToast.h"
#include "messages/screen/MessageScreensRegistration.h"
#include "messages/visitor/VisitorMessageManager.h"
#include "photosearch/record/QKOCRMessageManager.h"
#include "photosearch/screen/PhotoSearchScreensRegistration.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/CurrentThread.h"
#include "platform/foundation/DispatchTesting.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIApplication.h"
#include "qa/service/FriendQuestionService.h"
#include "shell/activity/ActivityTipsViewController.h"
#include "shell/app/AppDelegate.h"
#include "shell/main/QKControllerManager.h"
#include "support/CloseAlerts.h"
#include "support/RecordedRequest.h"
#include "support/Reply.h"
#include "DemoService.h"
#include "support/SettleMainQueue.h"
#include "support/SettleNetwork.h"

namespace kelvo::testing {
namespace {

// How long a teardown waits for the work the launch left on other threads.
constexpr double kBackgroundSettleSeconds = 10;

}  // namespace

AppFixture::AppFixture() : threadName_(CurrentThread::name()) {
  // Screen changes run on the clock's timers: settle() moves it.
  installManualClock(currentDate());
  EXPECT_TRUE(server.start().ok());
  auto loaded = server.loadManifest(KELVO_DEMO_MANIFEST);
  EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error().description);
  auto demo = demo::DemoService::start(server, "", KELVO_DEMO_STARTING_DATA);
  EXPECT_TRUE(demo.ok()) << (demo.ok() ? "" : demo.error().description);
  if (demo.ok()) demo_ = std::move(*demo);
  useFixtureBundle({{"MainTabButtonConfig", standardTabList()}});
  registerScreensForTesting();
  registerPhotoSearchScreens();
  registerCommunityScreens();
  registerMessageScreens();
  if (auto text = Files::readText(Bundle::mainBundle()->pathForResource("UnifyConfig", "json"))) {
    server.route(FixtureServer::kAnyMethod, "/m/s/setting.json", Reply::json(Value::parse(*text, nullptr, false)));
  }
  server.route(FixtureServer::kAnyMethod, "/mobile/serviceTime.json", [](const RecordedRequest&) {
    const auto millis = static_cast<long long>(currentDate() * 1000);
    return Reply::json(Value{{"result", {{"resultCode", {{"code", 0}, {"detail", "ok"}}},
                                         {"value", {{"currentTimeMillis", millis}, {"date", "today"}}}}}});
  });
  auto config = ServerConfig::shared();
  config->setSiteURL(server.baseUrl());
  config->setUploadURL(server.baseUrl());
  config->setStatsURL(server.baseUrl());
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setString(kAccount, UserDefaultKeys::kLoginUserID);
  defaults->setString(Digest::md5Hex(std::string_view(kPassword)), UserDefaultKeys::kLoginUserPwKey);
  UserDefaultHandler::setNeedRelogin(true);
  // A returning user: the feature pages were seen, so the screens under test
  // are not beneath them.
  defaults->setObject(420, QKControllerManager::kFeatureVersionKey);
  app = UIApplication::sharedApplication();
  // What earlier tests of the process did to it (a login's push
  // registrations among them) is not this launch's.
  app->resetForTesting();
  // Notifications allowed: no push-off reminder over the screens.
  app->setPushServiceToken(Bytes{0x5e, 0x1c});
}

AppFixture::~AppFixture() {
  // The application's run ends with the test: its alerts, toasts and pop-ups
  // closed and the work they were doing run out; then the polling its launch
  // and activation started stopped, the main window and the screens in it
  // let go, and the main thread's name put back.
  closeOpenAlerts();
  KXToast::dismissAllToast();
  if (const auto& tips = ActivityTipsViewController::getInstance()->lastTipsView()) tips->dismiss();
  EXPECT_TRUE(settleNetwork());
  // What the launch handed to other threads (the web pages' first install,
  // say) posts its end back to the main queue: it lands while the main
  // queue is settled below, not after the teardown.
  RunLoop::main().runUntil(
      [] { return serialQueueBusyCountForTesting() == 0 && globalQueueBusyCountForTesting() == 0; },
      kBackgroundSettleSeconds);
  settleMainQueue();
  HeartBeatTimer::resetForTesting();
  FriendQuestionService::getInstance()->stopUpdateUnreadCount();
  VisitorMessageManager::sharedManager()->stopPollingMessage();
  QKOCRMessageManager::sharedManager()->stopPollingForTesting();
  app->resetForTesting();
  delegate.reset();
  ActivityTipsViewController::resetForTesting();
  QKControllerManager::resetForTesting();
  LogUtil::getInstance()->resetForTesting();
  CurrentThread::setName(threadName_);
  EXPECT_TRUE(settleMainQueue());
  ServerConfig::shared()->setSiteURL(std::nullopt);
  // The server stops answering before the service's store goes.
  server.stop();
  demo_.reset();
}

void AppFixture::launch(const Value& options, std::function<void(const std::string&)> atStep) {
  delegate = std::make_shared<AppDelegate>();
  delegate->setStepObserver([this, atStep = std::move(atStep)](const std::string& step) {
    steps.push_back(step);
    if (atStep) atStep(step);
  });
  app->setDelegate(delegate);
  app->launch(options);
}

bool AppFixture::waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 10); }

void AppFixture::settle() {
  // Half a second in small steps, the network going quiet at each: an answer
  // may start a screen change, and a screen change a request.
  for (int step = 0; step < 10; ++step) {
    EXPECT_TRUE(settleNetwork());
    RunLoop::main().advance(0.05);
  }
  EXPECT_TRUE(settleNetwork());
}

std::size_t AppFixture::requestsTo(const std::string& path) const { return server.requestsTo(path).size(); }

}  // namespace kelvo::testing
