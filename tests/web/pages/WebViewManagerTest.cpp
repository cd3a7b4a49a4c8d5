// The page URL handler with a real page from the loopback fixture server:
// which links load, what each command does (screen on top, tab, flow,
// notification, share hub call), the share templates, the share answers and
// login events the page receives, and the trusted-origin rule.
#include "web/WebViewManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/manager/UserDefaultHandler.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "foundation/app/UserAgentProvider.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/CookieStorage.h"
#include "platform/foundation/HTTPCookie.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ServerConfig.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/SocialShareStandIn.h"
#include "platform/sdk/WXApi.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "settings/screen/share/SoftwareShareViewController.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "shell/base/login/LoginNavigationController.h"
#include "social/SdkManager.h"
#include "social/ShareCenter.h"
#include "social/UserShareObject.h"
#include "support/FixtureServer.h"
#include "support/SettleMainQueue.h"
#include "web/hybrid/KXHybridViewController.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::Reply;

// The web process can take tens of seconds for one navigation on a loaded
// machine; a wait ends as soon as what it waits for holds.
constexpr double kWait = 120;

// Records what the page's callbacks and login events receive.
constexpr const char* kPage =
    "<html><body><script>"
    "var log = [];"
    "function answer(id, kind, mask, status) { log.push([id, kind, mask, status === undefined ? null : status]); }"
    "var KxPublisher = { fire: function (e, k, s) { log.push([e, k, s]); } };"
    "</script></body></html>";

// Screens the commands open, as the screen table knows them.
struct Opened : BaseViewController {
  std::string name;
};
struct StoreStandIn : BaseViewController {
  std::int64_t type = -1;
};

// Forwards the web view's navigation questions to the handler and records
// each answer.
struct PageDelegate : UIWebViewDelegate {
  bool webView(UIWebView& view, const NSURLRequest& request, UIWebViewNavigationType) override {
    auto shared = std::static_pointer_cast<UIWebView>(view.shared_from_this());
    const bool answer = answerPages ? WebViewManager::sharedManager()->handleRequestUrl(request, shared)
                                    : WebViewManager::sharedManager()->handleRequestUrl(request, shared, owner.lock());
    answers.emplace_back(request.URL, answer);
    return answer;
  }
  std::weak_ptr<UIViewController> owner;
  bool answerPages = false;
  std::vector<std::pair<std::string, bool>> answers;
};

class WebViewManagerPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Animated pushes and presentations end when the test advances.
    installManualClock();
    registerShellBase();
    User::registerClass();
    for (const char* name : {"QuestionViewController", "RankingViewController", "MasterRoadViewController",
                             "QRcodeShareViewController", "FeedbackViewController", "HelpViewController",
                             "MyItemsViewController", "ModifyUserInfoViewController", "AddressBookViewController",
                             "DailyHomeViewController", "BindingPhoneViewController", "PracticeViewController",
                             "WapBrowserViewController", "WebPracticeViewController",
                             "WebPracticeWithoutCacheViewController"}) {
      auto make = [name] {
        auto screen = std::make_shared<Opened>();
        screen->name = name;
        return screen;
      };
      ScreenTable::define<Opened, BaseViewController>(name)
          .initializer(ScreenTable::kInitWithNibName, make)
          .initializer(ScreenTable::kInit, make)
          .initializer("initWithTargetURL:", [make](std::string) { return make(); })
          .initializer("initWithTargetURL:title:", [make](std::string, std::string) { return make(); });
    }
    for (const char* name : {"WebStoreViewController", "WebStoreWithoutCacheViewController"}) {
      ScreenTable::define<StoreStandIn, BaseViewController>(name)
          .property("type", &StoreStandIn::type)
          .initializer("initWithStoreTabType:", [](std::int64_t type) {
            auto store = std::make_shared<StoreStandIn>();
            store->type = type;
            return store;
          });
    }
    SoftwareShareViewController::registerClass();
    server.route("GET", "/page.html", Reply::text(kPage, "text/html"));
    ASSERT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());

    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    main = std::make_shared<BaseNavigationViewController>();
    main->pushViewController(std::make_shared<BaseViewController>(), false);
    window->setRootViewController(main);
    window->makeKeyAndVisible();
    KXHybridViewController::Navigation navigation;
    navigation.mainNavigationController = [this] { return std::static_pointer_cast<UINavigationController>(main); };
    navigation.backRootViewWithPage = [this](std::int64_t page, bool animated) {
      backRoots.push_back({page, animated});
      main->popToRootViewControllerAnimated(false);
    };
    navigation.hasRootTabBar = [] { return true; };
    KXHybridViewController::setNavigation(navigation);

    owner = std::make_shared<BaseViewController>();
    main->pushViewController(owner, false);
    delegate = std::make_shared<PageDelegate>();
    delegate->owner = owner;
    webView = UIWebView::create(CGRectMake(0, 0, 320, 480));
    owner->view()->addSubview(webView);
    webView->setDelegate(delegate);
  }
  void TearDown() override {
    // What the test's last taps queued (a deferred save of the defaults)
    // runs in this test; the leftover check names anything still waiting.
    testing::settleMainQueue();
    WebViewManager::sharedManager()->clearRequestParams();
    KXHybridViewController::setNavigation({});
    ServerConfig::shared()->setSiteURL(std::nullopt);
  }

  // Shows the page of `base`; a navigation the previous row started is over
  // once the delegate was asked about this page and it has loaded.
  void loadPage(const std::string& base) {
    const std::string target = base + "/page.html";
    delegate->answers.clear();
    webView->loadRequest(NSURLRequest::requestWithURL(target));
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
          const bool asked = std::any_of(delegate->answers.begin(), delegate->answers.end(),
                                         [&](const auto& answer) { return answer.first == target; });
          return asked && !webView->isLoading() && webView->request().URL == target && eval("log.length") == "0";
        },
        kWait));
    delegate->answers.clear();
  }
  std::string eval(const std::string& script) { return webView->stringByEvaluatingJavaScriptFromString(script); }
  // The page follows `url`; the handler's answer.
  std::optional<bool> follow(const std::string& url) {
    const std::size_t before = delegate->answers.size();
    eval("location.href = " + Value(url).dump() + ";");
    if (!RunLoop::main().runUntil([&] { return delegate->answers.size() > before; }, kWait)) return std::nullopt;
    return delegate->answers.back().second;
  }
  Value pageLog(std::size_t count) {
    RunLoop::main().runUntil([&] { return eval("log.length") == std::to_string(count); }, kWait);
    return Value::parse(eval("JSON.stringify(log)"));
  }
  std::string topClass() const {
    auto top = std::dynamic_pointer_cast<Opened>(main->topViewController());
    return top ? top->name : "BaseViewController";
  }

  FixtureServer server;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<BaseNavigationViewController> main;
  std::shared_ptr<BaseViewController> owner;
  std::shared_ptr<PageDelegate> delegate;
  std::shared_ptr<UIWebView> webView;
  std::vector<std::pair<std::int64_t, bool>> backRoots;
};

void logIn(bool in) { UserCenter::myUserCenter()->setMyUserForTesting(in ? std::make_shared<User>() : nullptr); }

TEST_F(WebViewManagerPage, UrlFormsLoadOrNot) {
  loadPage(server.baseUrl());
  struct Row {
    const char* name;
    std::string url;
    bool loaded;
    std::size_t backRoots;
  } rows[] = {
      {"a web page", server.baseUrl() + "/other.html", true, 0},
      {"an .apk download", server.baseUrl() + "/app.apk", false, 0},
      {"an .apk even after intent:", "intent:0.apk", false, 0},
      // Text that is no number runs command 0: back to the tab bar.
      {"intent: with text", "intent:abc", false, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    loadPage(server.baseUrl());
    backRoots.clear();
    EXPECT_EQ(follow(row.url), row.loaded);
    EXPECT_EQ(backRoots.size(), row.backRoots);
  }
}

TEST_F(WebViewManagerPage, SchemesWithNothingAfterThemLoadAsURLs) {
  // Asked directly: the engine does not navigate to some of these at all.
  loadPage(server.baseUrl());
  for (const char* url : {"intent:", "share:", "kx://"}) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(WebViewManager::sharedManager()->handleRequestUrl(NSURLRequest::requestWithURL(url), webView, owner));
    EXPECT_TRUE(backRoots.empty());
    EXPECT_EQ(main->presentedViewController(), nullptr);
  }
}

TEST_F(WebViewManagerPage, IntentTableOpensItsScreensOnlyWithOwnerAndLogin) {
  struct Row {
    int command;
    bool loggedIn;
    std::string top;  // the class on top of the main navigation afterwards
    std::optional<std::int64_t> firstBackRoot;
    bool animated;
  } rows[] = {
      {0, false, "BaseViewController", 0, true},
      {1, false, "BaseViewController", 0, true},
      {2, false, "QuestionViewController", -1, false},
      {3, false, "RankingViewController", -1, false},
      {5, false, "BaseViewController", 4, true},
      {6, false, "MasterRoadViewController", -1, false},
      {8, false, "QRcodeShareViewController", -1, false},
      {9, false, "FeedbackViewController", -1, false},
      {10, false, "HelpViewController", -1, false},
      {12, false, "BaseViewController", std::nullopt, false},
      {15, false, "BaseViewController", std::nullopt, false},
      {15, true, "MyItemsViewController", std::nullopt, false},
      {16, false, "BaseViewController", std::nullopt, false},
      {16, true, "ModifyUserInfoViewController", std::nullopt, false},
      {17, false, "BaseViewController", std::nullopt, false},
      {17, true, "AddressBookViewController", std::nullopt, false},
      {18, false, "BaseViewController", 3, true},
      {19, false, "DailyHomeViewController", std::nullopt, false},
      {20, false, "BindingPhoneViewController", std::nullopt, false},
#if KELVO_DEBUG_TOOLS
      {21, false, "WapBrowserViewController", std::nullopt, false},
#else
      {21, false, "BaseViewController", -1, false},
#endif
      {99, false, "BaseViewController", -1, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("intent " + std::to_string(row.command) + (row.loggedIn ? " logged in" : ""));
    main->popToRootViewControllerAnimated(false);
    main->pushViewController(owner, false);
    logIn(row.loggedIn);
    loadPage(server.baseUrl());
    backRoots.clear();
    EXPECT_EQ(follow("intent:" + std::to_string(row.command)), false);
    RunLoop::main().advance(1);
    // Screens the commands open are pushed over the root, or over the
    // owner when no return to the root comes first.
    const std::string top = topClass();
    if (row.top == "BaseViewController") {
      EXPECT_TRUE(main->topViewController() == owner || main->viewControllers().size() == 1) << top;
    } else {
      EXPECT_EQ(top, row.top);
    }
    if (row.firstBackRoot) {
      ASSERT_FALSE(backRoots.empty());
      EXPECT_EQ(backRoots.front(), std::make_pair(*row.firstBackRoot, row.animated));
    } else {
      EXPECT_TRUE(backRoots.empty());
    }
  }
  logIn(false);
}

TEST_F(WebViewManagerPage, WithoutOwnerNoIntentRuns) {
  loadPage(server.baseUrl());
  delegate->owner.reset();
  logIn(true);
  for (int command : {0, 2, 15, -1}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(follow("intent:" + std::to_string(command)), false);
    EXPECT_EQ(main->topViewController(), owner);
    EXPECT_TRUE(backRoots.empty());
  }
  logIn(false);
}

TEST_F(WebViewManagerPage, LoginIntentPresentsTheLoginFlowAndBackPopsTheOwner) {
  loadPage(server.baseUrl());
  EXPECT_EQ(follow("intent:-7"), false);
  RunLoop::main().advance(1);
  auto login = std::dynamic_pointer_cast<LoginNavigationController>(main->presentedViewController());
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->loginNavigationDelegate(), WebViewManager::sharedManager());
  main->dismissViewControllerAnimated(false);
  RunLoop::main().advance(1);
  EXPECT_EQ(follow("intent:-1"), false);
  RunLoop::main().advance(1);
  EXPECT_NE(main->topViewController(), owner);
}

TEST_F(WebViewManagerPage, StoreIntentReusesAnOpenStoreAndElseOpensOne) {
  logIn(true);
  // A store under the owner: it gets the tab and the stack goes back to it.
  main->popToRootViewControllerAnimated(false);
  auto store = std::make_shared<StoreStandIn>();
  main->pushViewController(store, false);
  main->pushViewController(std::make_shared<Opened>(), false);
  main->pushViewController(owner, false);
  loadPage(server.baseUrl());
  EXPECT_EQ(follow("intent:14"), false);
  RunLoop::main().advance(1);
  EXPECT_EQ(store->type, 1);
  EXPECT_EQ(main->topViewController(), store);
  EXPECT_TRUE(backRoots.empty());

  // No store open: back to the root, then a new store on tab 0.
  main->popToRootViewControllerAnimated(false);
  main->pushViewController(owner, false);
  EXPECT_EQ(follow("intent:13"), false);
  RunLoop::main().advance(1);
  auto opened = std::dynamic_pointer_cast<StoreStandIn>(main->topViewController());
  ASSERT_NE(opened, nullptr);
  EXPECT_NE(opened, store);
  EXPECT_EQ(opened->type, 0);
  EXPECT_EQ(backRoots.front(), std::make_pair(std::int64_t{-1}, false));

  // Logged out: nothing.
  logIn(false);
  main->popToRootViewControllerAnimated(false);
  main->pushViewController(owner, false);
  backRoots.clear();
  EXPECT_EQ(follow("intent:13"), false);
  EXPECT_EQ(main->topViewController(), owner);
  EXPECT_TRUE(backRoots.empty());
}

TEST_F(WebViewManagerPage, KxItemsFindTheFirstCommandAndDecodePlusAndEscapes) {
  loadPage(server.baseUrl());
  std::vector<Value> pictures;
  std::vector<std::string> phones;
  auto center = NotificationCenter::defaultCenter();
  auto pictureToken = center->addObserver(WebViewManager::kBigPictureNotification, nullptr,
                                          [&](const Notification& n) { pictures.push_back(n.userInfo()); });
  auto phoneToken = center->addObserver(WebViewManager::kBindPhoneNotification, nullptr, [&](const Notification& n) {
    phones.push_back(std::any_cast<std::string>(n.object));
  });
  struct Row {
    const char* name;
    const char* url;
    std::vector<std::string> pictures;
    std::vector<std::string> phones;
    std::vector<std::string> opened = {};
  } rows[] = {
      {"items before the command", "kx://a=1#_#cmd=browserPic#_#src=p1", {"p1"}, {}},
      {"a second cmd= is ignored", "kx://cmd=bindMobile#_#phoneNumber=138#_#cmd=browserPic#_#src=p2", {}, {"138"}},
      {"the last item of a name wins", "kx://cmd=browserPic#_#src=old#_#src=new", {"new"}, {}},
      {"a value keeps its = signs", "kx://cmd=browserPic#_#src=a=b", {"a=b"}, {}},
      {"+ becomes a blank, %2B a plus", "kx://cmd=browserPic#_#src=a+b%2Bc", {"a b+c"}, {}},
      {"no command does nothing", "kx://src=p3", {}, {}},
      {"an unknown command does nothing", "kx://cmd=goAppPage#_#src=p4", {}, {}},
      {"a browser link opens its first address", "kx://cmd=browserLink#_#url=http://a/#_#url=http://b/", {}, {},
       {"http://a/"}},
  };
  auto application = UIApplication::sharedApplication();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    pictures.clear();
    phones.clear();
    const std::size_t openedBefore = application->openedURLs().size();
    EXPECT_EQ(follow(row.url), false);
    EXPECT_EQ(std::vector<std::string>(application->openedURLs().begin() + static_cast<std::ptrdiff_t>(openedBefore),
                                       application->openedURLs().end()),
              row.opened);
    std::vector<std::string> urls;
    for (const auto& info : pictures) urls.push_back(info.value(WebViewManager::kBigPictureURLKey, ""));
    EXPECT_EQ(urls, row.pictures);
    EXPECT_EQ(phones, row.phones);
  }
  center->removeObserver(pictureToken);
  center->removeObserver(phoneToken);
}

// The payload the hub was handed last, from its call record.
Value lastShared() {
  for (auto it = SdkCallLog::calls().rbegin(); it != SdkCallLog::calls().rend(); ++it) {
    const std::string prefix = "ShareCenter shareWithShareObject ";
    if (it->rfind(prefix, 0) == 0) return Value::parse(it->substr(prefix.size()));
  }
  return Value();
}

TEST_F(WebViewManagerPage, NativeCommandsFromAnUntrustedPageDoNothing) {
  FixtureServer other;
  other.route("GET", "/page.html", Reply::text(kPage, "text/html"));
  ASSERT_TRUE(other.start().ok());
  int pictures = 0;
  auto token = NotificationCenter::defaultCenter()->addObserver(WebViewManager::kBigPictureNotification, nullptr,
                                                                [&](const Notification&) { ++pictures; });
  logIn(true);
  const char* commands[] = {
      "intent:20", "intent:3", "intent:-7", "intent:7", "intent:0",
      "share:type=1&content=attack&targetUrl=http://evil/", "share:content=x&targetUrl=http://evil/",
      "kx://cmd=browserPic#_#src=p", "kx://cmd=login", "kx://cmd=share#_#shareParam=1#_#content=x",
  };
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    loadPage(other.baseUrl());
    backRoots.clear();
    SdkCallLog::clear();
    const auto before = main->viewControllers().size();
    EXPECT_EQ(follow(command), false);
    RunLoop::main().advance(1);
    EXPECT_EQ(pictures, 0);
    EXPECT_EQ(main->presentedViewController(), nullptr);
    EXPECT_EQ(main->viewControllers().size(), before);
    EXPECT_TRUE(backRoots.empty());
    EXPECT_TRUE(lastShared().is_null());
  }
  // The same from the site's page are honoured.
  loadPage(server.baseUrl());
  EXPECT_EQ(follow("kx://cmd=browserPic#_#src=p"), false);
  EXPECT_EQ(pictures, 1);
  loadPage(server.baseUrl());
  EXPECT_EQ(follow("intent:20"), false);
  RunLoop::main().advance(1);
  EXPECT_EQ(topClass(), "BindingPhoneViewController");
  loadPage(server.baseUrl());
  SdkCallLog::clear();
  EXPECT_EQ(follow("share:type=1&content=fine&targetUrl=http://t/"), false);
  EXPECT_EQ(lastShared()["text"], "fine");
  logIn(false);
  NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(WebViewManagerPage, ThePageOfAnotherSiteSendsNoSessionCookie) {
  // Another site: the same loopback server under a host name, which cookie
  // rules tell apart from 127.0.0.1.
  FixtureServer other;
  other.route("GET", "/page.html", Reply::text(kPage, "text/html"));
  ASSERT_TRUE(other.start().ok());
  server.route("GET", "/who", Reply::text("{}", "application/json"));
  HTTPCookie session;
  session.name = "KXSESSION";
  session.value = "secret";
  session.domain = "127.0.0.1";
  session.path = "/";
  CookieStorage::sharedHTTPCookieStorage()->setCookie(session);
  const std::string who = server.baseUrl() + "/who";
  auto sent = [&](const std::string& script) -> std::optional<std::string> {
    const std::size_t before = server.requestsTo("/who").size();
    eval(script);
    if (!RunLoop::main().runUntil([&] { return server.requestsTo("/who").size() > before; }, kWait)) return "none";
    return server.requestsTo("/who").back().cookie("KXSESSION");
  };
  // The service's own page keeps its session.
  loadPage(server.baseUrl());
  EXPECT_EQ(sent("fetch(" + Value(who + "?own").dump() + ", {credentials: 'include'});"), "secret");

  std::string otherPage = other.baseUrl();
  otherPage.replace(otherPage.find("127.0.0.1"), 9, "localhost");
  loadPage(otherPage);
  EXPECT_EQ(sent("fetch(" + Value(who + "?fetch").dump() + ", {mode: 'no-cors', credentials: 'include'});"),
            std::nullopt);
  EXPECT_EQ(sent("new Image().src = " + Value(who + "?picture").dump() + ";"), std::nullopt);
  CookieStorage::sharedHTTPCookieStorage()->deleteCookie(session);
}

TEST_F(WebViewManagerPage, AnswerPageFilter) {
  FixtureServer other;
  other.route("GET", "/page.html", Reply::text(kPage, "text/html"));
  ASSERT_TRUE(other.start().ok());
  delegate->answerPages = true;
  std::vector<std::string> pictures;
  auto token = NotificationCenter::defaultCenter()->addObserver(
      WebViewManager::kBigPictureNotification, nullptr,
      [&](const Notification& n) { pictures.push_back(n.userInfo().value(WebViewManager::kBigPictureURLKey, "")); });
  struct Row {
    const char* name;
    std::string page;
    std::string url;
    bool loaded;
    std::vector<std::string> pictures;
  } rows[] = {
      {"a web address", server.baseUrl(), server.baseUrl() + "/x.html", true, {}},
      {"a picture", server.baseUrl(), "kx://cmd=browserPic#_#src=http%3A%2F%2Fh%2Fa.jpg", false, {"http://h/a.jpg"}},
      {"another command", server.baseUrl(), "kx://cmd=login", false, {}},
      {"another scheme", server.baseUrl(), "intent:2", false, {}},
      {"a picture from an untrusted page", other.baseUrl(), "kx://cmd=browserPic#_#src=b", false, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    loadPage(row.page);
    pictures.clear();
    EXPECT_EQ(follow(row.url), row.loaded);
    EXPECT_EQ(pictures, row.pictures);
  }
  EXPECT_EQ(main->presentedViewController(), nullptr);
  // Pages may not navigate their top document to these: asked directly.
  for (const char* url : {"data:text/html,x", "file:///tmp/x.html"}) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(WebViewManager::sharedManager()->handleRequestUrl(NSURLRequest::requestWithURL(url), webView));
  }
  NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(WebViewManagerPage, ShareLinksShareAtOnceWithATypeAndElseOpenThePanel) {
  loadPage(server.baseUrl());
  SdkCallLog::clear();
  EXPECT_EQ(follow("share:content=hi%20there&type=4&imgUrl=http://i/p.png&targetUrl=http://t/"), false);
  Value shared = lastShared();
  EXPECT_EQ(shared["type"], 4);
  EXPECT_EQ(shared["text"], "hi there");
  EXPECT_EQ(shared["key"], "act");
  EXPECT_EQ(shared["imageUrl"], "http://i/p.png");
  EXPECT_EQ(shared["url"], "http://t/");

  SdkCallLog::clear();
  EXPECT_EQ(follow("share:content=%25%40%20%25%40%20%25d%20%25s%20%25%25%20%25%40&targetUrl=http://t/%25%40"), false);
  RunLoop::main().advance(1);
  auto panel = std::dynamic_pointer_cast<SoftwareShareViewController>(main->presentedViewController());
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(lastShared().is_null());
  // WeChat timeline: the title is the text.
  for (const auto& button : panel->targetButtons()) {
    if (button->tag() == 4) button->sendActionsForControlEvents(UIControlEventTouchUpInside);
  }
  shared = lastShared();
  const std::string id = shared["id"];
  EXPECT_EQ(id, "2_4_2");
  EXPECT_EQ(shared["text"], id + " act %d %s %% %@");
  EXPECT_EQ(shared["title"], shared["text"]);
  EXPECT_EQ(shared["url"], "http://t/" + id);
}

TEST_F(WebViewManagerPage, AppShareIntentOpensThePanelWithTheAppPayload) {
  loadPage(server.baseUrl());
  SdkCallLog::clear();
  EXPECT_EQ(follow("intent:7"), false);
  RunLoop::main().advance(1);
  auto panel = std::dynamic_pointer_cast<SoftwareShareViewController>(main->presentedViewController());
  ASSERT_NE(panel, nullptr);
  for (const auto& button : panel->targetButtons()) {
    if (button->tag() == 0) button->sendActionsForControlEvents(UIControlEventTouchUpInside);
  }
  const Value shared = lastShared();
  EXPECT_EQ(shared["key"], "kelvo");
  EXPECT_EQ(shared["id"], "2_0_0");
  EXPECT_EQ(shared["url"], server.baseUrl() + "/appdownload/app_weixin_share?s=2_0_0&k=kelvo");
  EXPECT_EQ(shared["title"], "Kelvo作业");
  // The panel stays for another target; a tap above it closes it.
  RunLoop::main().advance(1);
  EXPECT_EQ(main->presentedViewController(), panel);
  UIEventSimulator::tapAtPoint(panel->view(), CGPointMake(20, 20));
  RunLoop::main().advance(1);
  EXPECT_EQ(main->presentedViewController(), nullptr);
}

TEST(WebViewManager, ShareTemplatesReplaceOnlyTheFirstTwoPlaceholders) {
  struct Row {
    const char* text;
    const char* filled;
  } rows[] = {
      {"%@ %@ %d %s %% %@", "ID KEY %d %s %% %@"},
      {"s=%@", "s=ID"},
      {"none", "none"},
      {"%@%@%@", "IDKEY%@"},
      {"%", "%"},
      {"%%@", "%ID"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(WebViewManager::fillShareTemplate(row.text, "ID", "KEY"), row.filled);
  }
}

TEST(WebViewManager, AppShareTextsAreFilledOnTheSiteAddress) {
  ServerConfig::shared()->setSiteURL("http://127.0.0.1:9/");
  const UserShareObject chat = WebViewManager::appSharePayload(0);
  EXPECT_EQ(chat.shareText, std::string(WebViewManager::kAppShareText) +
                                "http://127.0.0.1:9/apps/qk/fenxiang?s=2_0_0&k=kelvo");
  EXPECT_EQ(chat.shareUrl, "http://127.0.0.1:9/appdownload/app_weixin_share?s=2_0_0&k=kelvo");
  EXPECT_EQ(chat.shareTitle, "Kelvo作业");
  EXPECT_EQ(WebViewManager::appSharePayload(4).shareTitle, WebViewManager::appSharePayload(4).shareText);
  ServerConfig::shared()->setSiteURL(std::nullopt);
}

TEST_F(WebViewManagerPage, ShareAnswersReachThePageWithTheOperatorIdIntact) {
  loadPage(server.baseUrl());
  WXApi::setWXAppInstalled(true);
  // Not a name path: nothing runs; the answer after it shows the page was
  // reached in order.
  EXPECT_EQ(follow("kx://cmd=preshare#_#shareParam=1#_#eventId=x#_#cb=log.push(9);answer"), false);
  EXPECT_EQ(follow("kx://cmd=preshare#_#shareParam=27#_#eventId=a%22b'c#_#cb=answer"), false);
  // WeChat only is installed: 27 = 1 | 2 | 8 | 16 gives 17.
  EXPECT_EQ(pageLog(1), Value::parse(R"([["a\"b'c", "preshare", 17, null]])"));

  // The client's answer, handed in through the application's URL as the
  // phone does, comes back to the page.
  ShareCenter::getInstance()->initNotification();
  // The successful share asks for its reward.
  server.route("GET", "/mobile/share.json", Reply::json(Value{{"result", {{"resultCode", {{"code", 0}}}}}}));
  int rewards = 0;
  auto rewardToken = NotificationCenter::defaultCenter()->addObserver(ShareCenter::kRewardGrantedNotification, nullptr,
                                                                      [&](const Notification&) { ++rewards; });
  const struct {
    SocialShareOutcome outcome;
    const char* answer;
  } outcomes[] = {
      {SocialShareOutcome::kCancel, R"(["e1", "share", 16, 1])"},
      {SocialShareOutcome::kSuccess, R"(["e1", "share", 16, 0])"},
      {SocialShareOutcome::kFailure, R"(["e1", "share", 16, 1])"},
  };
  std::size_t logged = 1;
  for (const auto& row : outcomes) {
    SCOPED_TRACE(row.answer);
    EXPECT_EQ(follow("kx://cmd=share#_#shareParam=16#_#eventId=e1#_#cb=answer#_#content=c#_#targetUrl=http://t/"),
              false);
    EXPECT_EQ(lastShared()["type"], 4);
    const auto url = SocialShareStandIn::answerPendingRequest(row.outcome);
    ASSERT_TRUE(url.has_value());
    EXPECT_TRUE(WXApi::handleOpenURL(*url, SdkManager::sharedManager()));
    ++logged;
    EXPECT_EQ(pageLog(logged).back(), Value::parse(row.answer));
  }
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return rewards == 1; }, 10));
  NotificationCenter::defaultCenter()->removeObserver(rewardToken);
  UserDefaults::standardUserDefaults()->removeObjectForKey(ShareCenter::kOtherShareDateKey);
  RunLoop::main().drain();
  SocialShareStandIn::reset();
  WXApi::setWXAppInstalled(false);
}

TEST_F(WebViewManagerPage, LoginEventsCarryTheirState) {
  loadPage(server.baseUrl());
  for (const char* name : {"com.kelvo.loginSucMsg", "com.kelvo.loginCancelMsg", "com.kelvo.loginOutMsg", "other"}) {
    Notification notification;
    notification.name = name;
    WebViewManager::handleLocalNotificaitonsToWebView(*webView, notification);
  }
  EXPECT_EQ(pageLog(3), Value::parse(R"([["loginEvent","login",0],["loginEvent","login",1],["loginEvent","login",2]])"));
}

TEST(WebViewManager, DailyRequestAnswersOnTheUndecodedText) {
  struct Row {
    const char* url;
    std::int64_t answer;
  } rows[] = {
      {"http://h/kx://cmd=goDailyPaper", -1},
      {"kx://", -1},
      {"kx://cmd=goDailyPaper#_#cateId=42", 42},
      // This command reads its first category, unlike the general rule.
      {"kx://x=1#_#cmd=goDailyPaper#_#cateId=7#_#cateId=8", 7},
      {"kx://cmd=goDailyPaper", -1},
      {"kx://cmd=goDailyShare", -3333},
      // Not decoded: the escaped "#_#" is no separator.
      {"kx://cmd=goDailyPaper%23_%23cateId=5", -1},
      {"kx://cmd=browserPic", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.url);
    EXPECT_EQ(WebViewManager::handleKxDailyRequest(NSURLRequest::requestWithURL(row.url)), row.answer);
  }
}

TEST(WebViewManager, LoginFlowClosingLoggedOutPostsTheCancelAndLoggedInMarksTheUserScreen) {
  registerShellBase();
  int cancels = 0;
  int cancelMessages = 0;
  auto token = NotificationCenter::defaultCenter()->addObserver(WebViewManager::kLoginCancelNotification, nullptr,
                                                                [&](const Notification&) { ++cancels; });
  auto messageToken = NotificationCenter::defaultCenter()->addObserver(
      WebViewManager::kLoginCancelMsgNotification, nullptr, [&](const Notification&) { ++cancelMessages; });
  LoginNavigationController login;
  UserDefaultHandler::getInstance()->userViewController_first_create = false;
  WebViewManager::sharedManager()->loginNavigationControllerWillDismiss(login);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(cancelMessages, 1);
  EXPECT_FALSE(UserDefaultHandler::getInstance()->userViewController_first_create);
  logIn(true);
  WebViewManager::sharedManager()->loginNavigationControllerWillDismiss(login);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(cancelMessages, 1);
  EXPECT_TRUE(UserDefaultHandler::getInstance()->userViewController_first_create);
  logIn(false);
  NotificationCenter::defaultCenter()->removeObserver(token);
  NotificationCenter::defaultCenter()->removeObserver(messageToken);
}

TEST(WebViewManager, CustomRequestsCarryTheIdentity) {
  const std::string identity = UserAgentProvider::getUserAgent();
  const Bytes body{'a', '=', '1'};
  const NSURLRequest forms[] = {
      WebViewManager::getCustomURLRequestWithURL("http://h/a"),
      WebViewManager::getCustomURLRequestWithURLString("http://h/a"),
      WebViewManager::getCustomURLRequestWithURL("http://h/a", NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData, 30),
      WebViewManager::getCustomURLRequestWithURL("http://h/a", NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData, 30,
                                                 body),
  };
  for (const auto& request : forms) {
    EXPECT_EQ(request.valueForHTTPHeaderField("KX-UA"), identity);
    EXPECT_EQ(request.URL, "http://h/a");
  }
  EXPECT_EQ(forms[2].timeoutInterval, 30);
  EXPECT_EQ(forms[2].cachePolicy, NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData);
  EXPECT_EQ(forms[2].HTTPMethod, "GET");
  EXPECT_EQ(forms[3].HTTPMethod, "POST");
  EXPECT_EQ(forms[3].HTTPBody, body);
}

}  // namespace
}  // namespace kelvo
