// The browser, base web and store screens with real pages from the loopback
// fixture server, used by taps: the page-driven back, the title bar the page
// sets, the switcher's arguments, swipe-back, waiting for the web cache, the
// store's tab type and owned items, login events and the developers' tools.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "kit/KitRegistration.h"
#include "kit/modal/KXToast.h"
#include "kit/view/KXAnimatedLoadingView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "shell/base/login/LoginNavigationController.h"
#include "shell/base/pageforward/KXPageForwardDelegate.h"
#include "shell/base/pageforward/KXPageForwardManager.h"
#include "shell/base/pageforward/KXPageForwardVCConfig.h"
#include "support/FixtureServer.h"
#include "support/SettleMainQueue.h"
#include "daily/screen/WebPracticeViewController.h"
#include "daily/screen/WebPracticeWithoutCacheViewController.h"
#include "web/WebViewManager.h"
#include "web/cache/KXWebLocalCacheDataSource.h"
#include "web/cache/KXWebLocalCacheManager.h"
#include "web/cache/MyWebCacheConfig.h"
#include "web/hybrid/KXCDVDataBus.h"
#include "web/hybrid/KXHybridViewController.h"
#include "web/hybrid/WebRegistration.h"
#include "web/screen/CachedWapBrowserViewControler.h"
#include "web/screen/KXWapBaseViewController.h"
#include "web/screen/StoreCachedWebViewController.h"
#include "web/screen/WapBrowserViewController.h"
#include "web/screen/WapBrowserWebViewController.h"
#include "web/screen/WebScreensRegistration.h"
#include "web/screen/WebStoreViewController.h"
#include "web/screen/WebStoreWithoutCacheViewController.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::Reply;

// The web process can take tens of seconds for one navigation on a loaded
// machine; a wait ends as soon as what it waits for holds.
constexpr double kWait = 120;

// Records the page events and the back callback.
constexpr const char* kPage =
    "<html><body><p>page</p><script>"
    "var log = [];"
    "function backButtonCallback() { log.push('back'); }"
    "var KxPublisher = { fire: function (e, k, s) { log.push(e + ':' + s); } };"
    "</script></body></html>";

// SetUp registers this bare screen under the name "MyItemsViewController", so the owned-items test
// can tell that the store opened that screen. The swipe-back test pushes it to cover a shown web
// screen.
struct Other : BaseViewController {};

// Holds the cache's update answer until the test lets it end.
struct SlowCacheSource : KXWebLocalCacheDataSource {
  // Stores the result block instead of calling it and answers true. The manager's update stays
  // open until the test calls `pending` itself.
  bool webLocalCacheManagerShouldRequestCache(KXWebLocalCacheManager&, RequestResultBlock result) override {
    pending = std::move(result);
    return true;
  }
  // Empty until the manager asks for an update. The slow-cache test asserts it is set right after
  // the push, so the request happens while the screen appears.
  RequestResultBlock pending;
};

// Records each controller the forward manager hands over instead of showing it. It offers no
// navigation or tab bar controller of its own.
struct ForwardRecorder : KXPageForwardDelegate {
  void pageForwardToController(const std::shared_ptr<UIViewController>& controller, bool, bool, std::int64_t) override {
    // Keeps strong references, so the test can still check each controller's kind after the call.
    shown.push_back(controller);
  }
  std::shared_ptr<UINavigationController> pageNavigationController() const override { return nullptr; }
  std::shared_ptr<UITabBarController> pageTabBarController() const override { return nullptr; }
  std::vector<std::shared_ptr<UIViewController>> shown;
};

// Each test gets a fresh window whose navigation controller `main` has `home` as its root. A
// screen popping shows up as `main->topViewController() == home`.
class WebScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock and every registration come first, before any screen or value type is built.
    installManualClock();
    registerShellBase();
    registerKit();
    registerWeb();
    registerWebScreens();
    WebPracticeViewController::registerClass();
    User::registerClass();
    ScreenTable::define<Other, BaseViewController>("MyItemsViewController");
    // All five paths serve the same logging page, so every load starts with an empty `log`.
    for (const char* path : {"/a.html", "/b.html", "/iq.html", "/shop.html", "/zsd.html"}) {
      server.route("GET", path, Reply::text(kPage, "text/html"));
    }
    // The server must be running before its base URL is handed to ServerConfig and written into
    // the page table.
    ASSERT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    writePageTable();

    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    main = std::make_shared<BaseNavigationViewController>();
    home = std::make_shared<BaseViewController>();
    main->pushViewController(home, false);
    window->setRootViewController(main);
    window->makeKeyAndVisible();
    // Points the hybrid screens at this fixture's navigation controller. A page asking to go back
    // to the root pops `main` to `home` without animation.
    KXHybridViewController::Navigation navigation;
    navigation.mainNavigationController = [this] { return std::static_pointer_cast<UINavigationController>(main); };
    navigation.backRootViewWithPage = [this](std::int64_t, bool) { main->popToRootViewControllerAnimated(false); };
    KXHybridViewController::setNavigation(navigation);
  }
  // A toast a screen showed goes with its test, its fading with it.
  void TearDown() override {
    // The hooks capture `this`, so they are cleared before the fixture goes away. No later caller
    // reaches a destroyed fixture.
    KXHybridViewController::setNavigation({});
    ServerConfig::shared()->setSiteURL(std::nullopt);
    KXToast::dismissAllToast();
    // Settling for the longest toast visibility plus three animation spans lets dismissed toasts
    // finish fading inside this test.
    testing::settleMainQueue(KXToast::kLongVisibleSeconds + 3 * KXToast::kAnimationSeconds);
  }

  // The saved page table the screens read: the site's pages, cached.
  void writePageTable() {
    // Writes a property list named "vjv" into the cache directory. It holds "vjvVersion" "1" and
    // one cached entry per page key. For example, "SHOP" maps to baseUrl + "/shop.html" with
    // pageKey "SHOP" and usingCache true. An ASSERT here only returns from this helper, but the
    // failure is still recorded for the test.
    const std::string dir = MyWebCacheConfig().localCachePath();
    ASSERT_TRUE(Files::createDirectory(dir).ok());
    Value table{{"vjvVersion", "1"}};
    for (const char* key : {"IQ", "SHOP", "ZSD"}) {
      // Compares as std::string because `key` is a const char*. IQ maps to /iq.html, SHOP to
      // /shop.html, and any other key to /zsd.html.
      std::string page = key == std::string("IQ") ? "/iq.html" : key == std::string("SHOP") ? "/shop.html" : "/zsd.html";
      table[key] = {{"url", server.baseUrl() + page}, {"pageKey", key}, {"usingCache", true}};
    }
    ASSERT_TRUE(PropertyList::writeFile(dir + "/vjv", table).ok());
  }

  std::string url(const char* path) const { return server.baseUrl() + path; }
  // Pushes without animation, then advances the main run loop by one second so the screen's
  // appearance steps run.
  void push(const std::shared_ptr<UIViewController>& screen) {
    main->pushViewController(screen, false);
    RunLoop::main().advance(1);
  }
  // Waits until `webView` shows a loaded page with its log.
  void waitForPage(const std::shared_ptr<UIWebView>& webView) {
    // "0" as the log length proves the page's script ran and nothing has been logged yet. Call it
    // before any event reaches the page, or the wait fails after kWait.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return !webView->isLoading() && webView->stringByEvaluatingJavaScriptFromString("log.length") == "0"; },
        kWait));
  }
  static Value pageLog(const std::shared_ptr<UIWebView>& webView, std::size_t count) {
    // The wait's result is ignored on purpose. On timeout, the parsed log is still returned, so
    // the caller's comparison fails showing the entries that did arrive.
    RunLoop::main().runUntil(
        [&] { return webView->stringByEvaluatingJavaScriptFromString("log.length") == std::to_string(count); }, kWait);
    // Parses the page's JSON text of `log`. Two login events, for example, give
    // ["loginEvent:0","loginEvent:1"].
    return Value::parse(webView->stringByEvaluatingJavaScriptFromString("JSON.stringify(log)"));
  }
  std::shared_ptr<WapBrowserViewController> openBrowser(const char* path) {
    // Returns only after the page has loaded with an empty log.
    auto browser = std::make_shared<WapBrowserViewController>(url(path), "标题");
    push(browser);
    waitForPage(browser->webView());
    return browser;
  }

  // Serves the fixture pages and records each request, so tests can count loads and read their
  // query and headers.
  FixtureServer server;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<BaseNavigationViewController> main;
  std::shared_ptr<BaseViewController> home;
};

TEST_F(WebScreens, BrowserBackFollowsThePage) {
  // Each row opens a fresh browser. It optionally sends the bus data before tapping back, then
  // checks whether the screen popped and what the page logged.
  struct Row {
    const char* name;
    std::optional<Value> busData;  // sent on "dataTransfer_target_dailyGoBack"
    bool pops;
    std::vector<std::string> log;
  } rows[] = {
      {"no history pops", std::nullopt, true, {}},
      {"not at its end: the page's callback, once", Value{{"isPageEnd", false}}, false, {"back"}},
      {"at its end pops", Value{{"isPageEnd", true}}, true, {}},
      {"a send without isPageEnd says nothing", Value{{"other", 1}}, true, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto browser = openBrowser("/a.html");
    auto page = browser->webView();
    // Sent before the tap, so the screen already holds the page's answer when back is pressed.
    if (row.busData) KXCDVDataBus::shareDataBus()->sendData(*row.busData, kDataTransferTargetDailyGoBack);
    ASSERT_TRUE(UIEventSimulator::tapView(browser->buttonBack()));
    RunLoop::main().advance(1);
    // Example: with isPageEnd false, the screen stays on top and the page's backButtonCallback
    // runs once, so the log is ["back"]. With isPageEnd true, or with no isPageEnd at all, the
    // screen pops and the log stays empty.
    EXPECT_EQ(main->topViewController() == home, row.pops);
    Value expected = Value::array();
    for (const auto& entry : row.log) expected.push_back(entry);
    // For the popping rows the count is 0, so pageLog returns as soon as the empty log is seen.
    EXPECT_EQ(pageLog(page, row.log.size()), expected);
    if (!row.pops) {
      // The page's answer was used up: the next back leaves.
      ASSERT_TRUE(UIEventSimulator::tapView(browser->buttonBack()));
      RunLoop::main().advance(1);
      EXPECT_EQ(main->topViewController(), home);
      // Still exactly one "back" entry, so the second tap did not call the page's callback again.
      EXPECT_EQ(pageLog(page, 1), expected);
    }
    // Returns to `home` so the next row starts from the same stack.
    main->popToRootViewControllerAnimated(false);
  }
}

TEST_F(WebScreens, BackWithPageHistoryGoesBackInThePage) {
  // Loading /b.html in the same web view gives it history. Back must then go to /a.html inside the
  // page and keep the browser on top.
  auto browser = openBrowser("/a.html");
  browser->webViewController()->loadURLString(url("/b.html"));
  waitForPage(browser->webView());
  browser->buttonBack()->sendActionsForControlEvents(UIControlEventTouchUpInside);
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return browser->webView()->request().URL == url("/a.html") && !browser->webView()->isLoading(); }, kWait));
  EXPECT_EQ(main->topViewController(), browser);
}

TEST_F(WebScreens, TitleBarFollowsThePage) {
  // Example: "two entries" with {"上", "下"} shows both labels with "上" over "下" at 16 points. One
  // entry hides the subtitle and uses 20 points. Empty entries keep the screen's defaults, which
  // differ between browser and store. fontSize is not checked when the title is hidden.
  struct Row {
    const char* name;
    bool store;
    Value data;
    bool titleHidden, subtitleHidden;
    std::string title, subtitle;
    CGFloat fontSize;
  } rows[] = {
      {"hidden", false, Value{{"show", false}, {"content", {"x"}}}, true, true, "", "", 0},
      {"one entry", false, Value{{"content", {"一行"}}}, false, true, "一行", "", 20},
      {"no content", false, Value{{"show", true}}, false, true, "Kelvo作业", "", 20},
      {"two entries", false, Value{{"content", {"上", "下"}}}, false, false, "上", "下", 16},
      {"two entries, empty ones keep the defaults", false, Value{{"content", {"", ""}}}, false, false, "Kelvo作业",
       "Kelvo", 16},
      {"store, one empty entry", true, Value{{"content", {""}}}, false, true, "Kelvo商城", "", 20},
      {"store, two entries, empty ones", true, Value{{"content", {"", ""}}}, false, false, "Kelvo作业", "商城", 16},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::shared_ptr<UILabel> title, subtitle;
    std::shared_ptr<UIViewController> screen;
    if (row.store) {
      auto store = std::make_shared<WebStoreWithoutCacheViewController>(0);
      screen = store;
      push(store);
      title = store->labelTitle();
      subtitle = store->labelSubtitle();
    } else {
      auto browser = std::make_shared<WapBrowserViewController>(url("/a.html"));
      screen = browser;
      push(browser);
      title = browser->labelTitle();
      subtitle = browser->labelSubtitle();
    }
    // The labels are checked right after the send with no run loop turn, so the screen applies the
    // title message synchronously.
    KXCDVDataBus::shareDataBus()->sendData(row.data, kDataTransferTargetDailyTitleName);
    EXPECT_EQ(title->isHidden(), row.titleHidden);
    EXPECT_EQ(subtitle->isHidden(), row.subtitleHidden);
    if (!row.titleHidden) {
      EXPECT_EQ(title->text(), row.title);
      EXPECT_EQ(title->font().pointSize(), row.fontSize);
    }
    if (!row.subtitleHidden) {
      EXPECT_EQ(subtitle->text(), row.subtitle);
    }
    main->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(1);
    // Gone from the bus once it has disappeared.
    title->setText("kept");
    KXCDVDataBus::shareDataBus()->sendData(Value{{"content", {"late"}}}, kDataTransferTargetDailyTitleName);
    EXPECT_EQ(title->text(), "kept");
  }
}

TEST_F(WebScreens, AboutBlankKeepsTheCurrentAddress) {
  // Loading about:blank changes the web view's request URL, but currentUrl must stay at the last
  // real page.
  auto browser = openBrowser("/a.html");
  EXPECT_EQ(browser->webViewController()->currentUrl(), url("/a.html"));
  browser->webView()->loadRequest(NSURLRequest::requestWithURL("about:blank"));
  // The wait's result is not asserted; the check after it compares currentUrl either way.
  RunLoop::main().runUntil([&] { return browser->webView()->request().URL == "about:blank"; }, kWait);
  EXPECT_EQ(browser->webViewController()->currentUrl(), url("/a.html"));
}

TEST_F(WebScreens, SwitcherArgumentsReplaceTheAddressAndTitle) {
  auto browser = std::make_shared<WapBrowserViewController>(url("/a.html"), "given");
  // The arguments set before the push win over the constructor's URL and title. /a.html must never
  // be requested, and /b.html exactly once.
  browser->setInputArguments(Value{{"key_web_url", url("/b.html")}, {"key_web_title", "switched"}});
  push(browser);
  waitForPage(browser->webView());
  EXPECT_EQ(server.requestsTo("/a.html").size(), 0u);
  ASSERT_EQ(server.requestsTo("/b.html").size(), 1u);
  EXPECT_EQ(browser->labelTitle()->text(), "switched");
  // Loads carry the client identity.
  EXPECT_FALSE(server.requestsTo("/b.html")[0].header("KX-UA").value_or("").empty());
}

TEST_F(WebScreens, BaseScreenSwipeBackFollowsItsOpenerWhileShown) {
  struct Row {
    // whileShown is the expected swipe-back state while the web screen is on top. Example:
    // arguments {"key_web_url": ""} without key_keep_swipe give true, while no arguments give
    // false. Once another screen covers it, every row expects true.
    const char* name;
    Value arguments;
    bool whileShown;
  } rows[] = {
      {"no arguments", Value(), false},
      {"key_keep_swipe false", Value{{"key_keep_swipe", false}}, false},
      {"arguments without key_keep_swipe", Value{{"key_web_url", ""}}, true},
      {"key_keep_swipe true", Value{{"key_keep_swipe", true}}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto screen = std::make_shared<KXWapBaseViewController>(url("/a.html"), "");
    // A null Value means setInputArguments is never called. This differs from arguments that lack
    // key_keep_swipe.
    if (!row.arguments.is_null()) screen->setInputArguments(row.arguments);
    push(screen);
    EXPECT_EQ(screen->isSwipingReturnEnabled(), row.whileShown);
    push(std::make_shared<Other>());
    EXPECT_TRUE(screen->isSwipingReturnEnabled());
    main->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(1);
  }
}

TEST_F(WebScreens, BaseScreenWithAPageKeyLoadsTheTablesPageAndHearsLoginEvents) {
  // An empty URL with page key "ZSD" makes the screen take its address from the table written in
  // SetUp, that is /zsd.html.
  auto screen = std::make_shared<KXWapBaseViewController>("", "ZSD");
  push(screen);
  waitForPage(screen->webView());
  EXPECT_EQ(screen->currentURL(), url("/zsd.html"));
  // Posted in this order, the three names reach the page as events 0, 1 and 2. The page logs them
  // as "loginEvent:" plus the fire call's third argument.
  for (const char* name : {"com.kelvo.loginSucMsg", "com.kelvo.loginCancelMsg", "com.kelvo.loginOutMsg"}) {
    NotificationCenter::defaultCenter()->post(name);
  }
  EXPECT_EQ(pageLog(screen->webView(), 3), Value::parse(R"(["loginEvent:0","loginEvent:1","loginEvent:2"])"));
}

TEST_F(WebScreens, ALoginFlowTheBaseScreensPageOpensAndClosesWithoutALoginReachesItAsCancelled) {
  auto screen = std::make_shared<KXWapBaseViewController>("", "ZSD");
  push(screen);
  waitForPage(screen->webView());
  // Navigating the page to "intent:-7" makes the screen present a login navigation controller on
  // `main`.
  screen->webView()->stringByEvaluatingJavaScriptFromString("location.href = 'intent:-7';");
  std::shared_ptr<LoginNavigationController> login;
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] {
        // Moves the main run loop on by 0.1 seconds at each check while the presentation is polled
        // for.
        RunLoop::main().advance(0.1);
        login = std::dynamic_pointer_cast<LoginNavigationController>(main->presentedViewController());
        return login != nullptr;
      },
      kWait));
  // Closing the login without logging in must reach the page as loginEvent:1, the same number a
  // cancel gets.
  login->dismiss();
  RunLoop::main().advance(1);
  EXPECT_EQ(main->presentedViewController(), nullptr);
  EXPECT_EQ(pageLog(screen->webView(), 1), Value::parse(R"(["loginEvent:1"])"));
}

TEST_F(WebScreens, BrowserHearsLoginAndCancel) {
  auto browser = openBrowser("/a.html");
  // The browser listens to the user center's login and the web view manager's cancel, which map to
  // loginEvent:0 and :1.
  NotificationCenter::defaultCenter()->post(UserCenter::kUserDidLoginNotification);
  NotificationCenter::defaultCenter()->post(WebViewManager::kLoginCancelNotification);
  // Not the browser's: the base web screen's names.
  NotificationCenter::defaultCenter()->post("com.kelvo.loginOutMsg");
  EXPECT_EQ(pageLog(browser->webView(), 2), Value::parse(R"(["loginEvent:0","loginEvent:1"])"));
}

TEST_F(WebScreens, CachedBrowserWaitsThroughASlowCacheUpdate) {
  // The source is installed before the screen is built, so the screen's first cache update goes
  // through it.
  auto source = std::make_shared<SlowCacheSource>();
  KXWebLocalCacheManager::shareManager()->setDataSource(source);
  auto browser = std::make_shared<CachedWapBrowserViewControler>("IQ");
  push(browser);
  ASSERT_TRUE(source->pending);
  // With nothing left to run, the screen still waits: no load went to its
  // web view.
  RunLoop::main().drain();
  EXPECT_FALSE(browser->loadingAss()->isHidden());
  EXPECT_FALSE(browser->webView()->isLoading());
  EXPECT_TRUE(server.requestsTo("/iq.html").empty());
  // std::exchange empties `pending` before the call, so the held block runs once and is not kept
  // afterwards. Answering (false, nullptr) lets the screen load /iq.html from the server.
  std::exchange(source->pending, nullptr)(false, nullptr);
  waitForPage(browser->webView());
  EXPECT_EQ(server.requestsTo("/iq.html").size(), 1u);
  EXPECT_TRUE(browser->loadingAss()->isHidden());
  // The manager is shared, so its data source is reset for later tests.
  KXWebLocalCacheManager::shareManager()->setDataSource(nullptr);
}

TEST_F(WebScreens, StoreTabTypeBeforeTheFirstAppearanceAndOnAShownStore) {
  auto store = std::make_shared<WebStoreViewController>(0);
  // Set before the first appearance, the type reaches the first load as "type=2". Setting 1 on the
  // shown store reloads with "type=1".
  store->setType(2);
  push(store);
  waitForPage(store->webView());
  auto requests = server.requestsTo("/shop.html");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, "type=2");
  store->setType(1);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo("/shop.html").size() == 2; }, kWait));
  EXPECT_EQ(server.requestsTo("/shop.html")[1].query, "type=1");
}

TEST_F(WebScreens, LiveStoreShowsTheLoadingBarNeverTheMascot) {
  auto store = std::make_shared<WebStoreWithoutCacheViewController>(0);
  push(store);
  // The live store uses the progress bar. A null loading view counts as not shown, the same as a
  // hidden one.
  EXPECT_TRUE(store->cachedWebViewController()->progressBarEnabled());
  EXPECT_TRUE(!store->loadingAss() || store->loadingAss()->isHidden());
  waitForPage(store->webView());
  EXPECT_TRUE(!store->loadingAss() || store->loadingAss()->isHidden());
  // The cached store is the other way round.
  auto cached = std::make_shared<WebStoreViewController>(0);
  push(cached);
  EXPECT_FALSE(cached->cachedWebViewController()->progressBarEnabled());
}

// Whether a label showing `text` is anywhere under `view`.
bool shows(const std::shared_ptr<UIView>& view, const std::string& text) {
  // Only the label's own hidden flag is checked. A visible label under a hidden parent still
  // counts, and the search goes depth first through all subviews.
  if (auto label = std::dynamic_pointer_cast<UILabel>(view); label && label->text() == text && !label->isHidden()) {
    return true;
  }
  for (const auto& sub : view->subviews()) {
    if (shows(sub, text)) return true;
  }
  return false;
}

TEST_F(WebScreens, OwnedItemsNeedALogin) {
  auto forwards = std::make_shared<ForwardRecorder>();
  KXPageForwardManager::sharedPageForwardManager()->setPageForwardDelegate(forwards);
  // An empty config is registered for the login screen name, so the manager forwards a
  // LoginNavigationController to the recorder.
  KXPageForwardManager::sharedPageForwardManager()->registerClass("LoginNavigationController", std::shared_ptr<KXPageForwardVCConfig>());
  auto store = std::make_shared<WebStoreWithoutCacheViewController>(0);
  push(store);
  store->buttonMyItems()->sendActionsForControlEvents(UIControlEventTouchUpInside);
  RunLoop::main().advance(0.1);
  bool toast = false;
  // Every application window is searched, not only the test's window.
  for (const auto& shown : UIApplication::sharedApplication()->windows()) toast = toast || shows(shown, WebStoreViewController::kLoginFirstToast);
  EXPECT_TRUE(toast);
  ASSERT_EQ(forwards->shown.size(), 1u);
  EXPECT_TRUE(ScreenTable::isKindOf(*forwards->shown[0], "LoginNavigationController"));
  EXPECT_EQ(main->topViewController(), store);

  // With a user set, the same button pushes the screen registered as MyItemsViewController, and no
  // second forward is made.
  UserCenter::myUserCenter()->setMyUserForTesting(std::make_shared<User>());
  store->buttonMyItems()->sendActionsForControlEvents(UIControlEventTouchUpInside);
  RunLoop::main().advance(1);
  EXPECT_TRUE(ScreenTable::isKindOf(*main->topViewController(), "MyItemsViewController"));
  EXPECT_EQ(forwards->shown.size(), 1u);
  // The user center is shared, so the test user is removed again.
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
}

TEST_F(WebScreens, StoreIntentFromAPageSwitchesTheOpenStore) {
  UserCenter::myUserCenter()->setMyUserForTesting(std::make_shared<User>());
  // Starts from the shell's hooks, with only hasRootTabBar overridden, and replaces SetUp's hooks
  // until TearDown clears them.
  KXHybridViewController::Navigation navigation = KXHybridViewController::shellNavigation();
  navigation.hasRootTabBar = [] { return true; };
  KXHybridViewController::setNavigation(navigation);
  auto store = std::make_shared<WebStoreViewController>(0);
  push(store);
  waitForPage(store->webView());
  auto browser = openBrowser("/a.html");
  // "intent:14" from a page above the store must bring the store back to the top, set its type to
  // 1, and reload it with "type=1".
  browser->webView()->stringByEvaluatingJavaScriptFromString("location.href = 'intent:14';");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo("/shop.html").size() == 2; }, kWait));
  // After the second store load is seen, one more second lets the pop finish.
  RunLoop::main().advance(1);
  EXPECT_EQ(main->topViewController(), store);
  EXPECT_EQ(store->type(), 1);
  EXPECT_EQ(server.requestsTo("/shop.html")[1].query, "type=1");
  UserCenter::myUserCenter()->setMyUserForTesting(nullptr);
}

TEST_F(WebScreens, CachedPracticeLoadsWithItsViewAndLivePracticeAtItsFirstAppearance) {
  auto cached = std::make_shared<WebPracticeViewController>();
  // Loading the cached practice's view alone starts its /iq.html load; pushing it later must not
  // load again.
  cached->view();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo("/iq.html").size() == 1; }, kWait));
  EXPECT_FALSE(cached->webViewController()->progressBarEnabled());
  push(cached);
  waitForPage(cached->webView());
  EXPECT_EQ(server.requestsTo("/iq.html").size(), 1u);

  auto live = std::make_shared<WebPracticeWithoutCacheViewController>(url("/b.html"));
  // The live practice's view loads without any request. Its page is fetched only once it appears.
  live->view();
  // With nothing left to run, no load went to its web view.
  RunLoop::main().drain();
  EXPECT_FALSE(live->webView()->isLoading());
  EXPECT_TRUE(server.requestsTo("/b.html").empty());
  EXPECT_FALSE(live->webViewController()->progressBarEnabled());
  push(live);
  waitForPage(live->webView());
  EXPECT_EQ(server.requestsTo("/b.html").size(), 1u);
}

#if KELVO_DEBUG_TOOLS
TEST_F(WebScreens, TenTapsOnTheTitleReplaceThePageByItsSource) {
  auto browser = openBrowser("/a.html");
  // Ten taps on the title make the page show its own source as text, so the body's text contains
  // "<html>".
  ASSERT_TRUE(UIEventSimulator::tapView(browser->labelTitle(), 10));
  RunLoop::main().advance(1);
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] {
        return browser->webView()->stringByEvaluatingJavaScriptFromString("document.body.textContent").find("<html>") !=
               std::string::npos;
      },
      kWait));
}

TEST_F(WebScreens, IntentTwentyOneOpensTheTestPage) {
  // The test page's path is routed first so the new screen can load it.
  server.route("GET", std::string("/") + WebViewManager::kTestPagePath, Reply::text(kPage, "text/html"));
  auto browser = openBrowser("/a.html");
  browser->webView()->stringByEvaluatingJavaScriptFromString("location.href = 'intent:21';");
  // Waits until a new screen covers the browser, then one more second lets the push finish.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return main->topViewController() != browser; }, kWait));
  RunLoop::main().advance(1);
  // The test page opens in a browser screen titled with the manager's test page title, and its
  // path is requested once.
  auto test = std::dynamic_pointer_cast<WapBrowserViewController>(main->topViewController());
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->labelTitle()->text(), WebViewManager::kTestPageTitle);
  waitForPage(test->webView());
  EXPECT_EQ(server.requestsTo(std::string("/") + WebViewManager::kTestPagePath).size(), 1u);
}
#endif

}  // namespace
}  // namespace kelvo
