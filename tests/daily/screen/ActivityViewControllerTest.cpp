// The activity page on the web engine against the loopback server: which
// addresses it remembers for a reload, which failures show the reload
// view, scrolling held until the first load, back inside the page, and the
// login events the page's script receives.
#include "daily/screen/ActivityViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/session/UserCenter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSURLRequest.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/FixtureServer.h"
#include "support/WebPageScreen.h"
#include "web/WebViewManager.h"

namespace kelvo {
namespace {

using testing::Reply;

// The page keeps what its login listener heard.
std::string activityPage(const std::string& name) {
  // The script defines window.KxPublisher.fire, so each call the screen makes into it is recorded
  // as event:key:state in window.heard, which heard() reads back joined by commas; the link with
  // id next leads to /act/2 for the back test.
  return "<html><head><script>window.heard=[];window.KxPublisher={fire:function(e,k,s){window.heard.push(e+':'+k+':'+s);}};"
         "</script></head><body><h1>" +
         name + "</h1><a id=\"next\" href=\"/act/2\">next</a></body></html>";
}

// Each test starts with the activity screen pushed on /act/1 and titled by the create call's
// second argument; /act/2 serves a second page and /act/gone closes the connection to force a load
// failure.
class ActivityPage : public testing::WebPageScreenTest {
 protected:
  void SetUp() override {
    WebPageScreenTest::SetUp();
    // Registration runs before the create call below, which finds the screen by its name and
    // selector.
    ActivityViewController::registerClass();
    server.route("GET", "/act/1", Reply::text(activityPage("one"), "text/html; charset=utf-8"));
    server.route("GET", "/act/2", Reply::text(activityPage("two"), "text/html; charset=utf-8"));
    server.route("GET", "/act/gone", Reply::closed());
    screen = std::dynamic_pointer_cast<ActivityViewController>(
        ScreenTable::create("ActivityViewController", "initWithActivityUrl:title:", {server.url("/act/1"), std::string("秋季挑战")}));
    ASSERT_TRUE(screen);
    navigation->pushViewController(screen, false);
    // The page tests need a web engine behind the view, so a missing one stops the test here.
    ASSERT_TRUE(screen->activityWebView->hasEngine());
  }
  void TearDown() override {
    // Pops before releasing the screen, so the stack no longer holds it when the base fixture
    // tears down.
    navigation->popToRootViewControllerAnimated(false);
    screen.reset();
    WebPageScreenTest::TearDown();
  }

  UIWebView& web() { return *screen->activityWebView; }
  bool waitForPage(const std::string& name) { return WebPageScreenTest::waitForPage(web(), name); }
  std::string heard() { return web().stringByEvaluatingJavaScriptFromString("window.heard.join(',')"); }

  std::shared_ptr<ActivityViewController> screen;
};

TEST_F(ActivityPage, WithoutATitleTheBarShowsNone) {
  auto untitled = std::dynamic_pointer_cast<ActivityViewController>(
      ScreenTable::create("ActivityViewController", "initWithActivityUrl:title:", {server.url("/act/2"), std::string()}));
  ASSERT_TRUE(untitled);
  // Calling view() loads the view without pushing, so the title label exists and can be read.
  untitled->view();
  EXPECT_EQ(untitled->labelActivityTitle->text(), "");
}

TEST_F(ActivityPage, ScrollsOnlyOnceThePageHasLoaded) {
  EXPECT_EQ(screen->labelActivityTitle->text(), "秋季挑战");
  // Scrolling stays off until the first page has loaded; after waitForPage it is on.
  EXPECT_FALSE(web().scrollView()->isScrollEnabled());
  // Asked for 2.0, the page glides as far as a list, not as a web view's
  // fast default.
  EXPECT_DOUBLE_EQ(web().scrollView()->decelerationRate(), UIScrollViewDecelerationRateNormal);
  ASSERT_TRUE(waitForPage("one"));
  EXPECT_TRUE(web().scrollView()->isScrollEnabled());
  // The address of the loaded page is the one remembered for a reload.
  EXPECT_EQ(screen->currentUrl(), server.url("/act/1"));
  // The client identity travels with the page request.
  ASSERT_FALSE(server.requestsTo("/act/1").empty());
  EXPECT_TRUE(server.requestsTo("/act/1").front().header("KX-UA"));
}

TEST_F(ActivityPage, OnlyRealPagesAreRemembered) {
  ASSERT_TRUE(waitForPage("one"));
  const std::string page = server.url("/act/1");
  // Each row is a link, whether the screen lets the web view load it, and the address remembered
  // afterwards. Share and app commands, intents and an .apk download are refused and keep /act/1.
  // about:blank loads but is not remembered, and only the real page /act/2 replaces the remembered
  // address.
  expectLinks(*screen, web(),
              {
                  {"share:{\"title\":\"t\"}", false, page},
                  {"kx://goDailyShare", false, page},
                  {"intent:open", false, page},
                  {"about:blank", true, page},
                  {"http://127.0.0.1:9/app.apk", false, page},
                  {server.url("/act/2"), true, server.url("/act/2")},
              });
}

TEST_F(ActivityPage, OnlyAFailureOfTheRememberedPageShowsTheReloadView) {
  // Before anything was remembered a failure changes nothing.
  screen->webView(web(), Error{"NSURLErrorDomain", -1004, "refused"});
  EXPECT_TRUE(screen->reloadView->isHidden());
  ASSERT_TRUE(waitForPage("one"));
  // A cancelled load of the page itself changes nothing either.
  screen->webView(web(), Error{"NSURLErrorDomain", -999, "cancelled"});
  EXPECT_TRUE(screen->reloadView->isHidden());

  // Loading /act/gone makes it the remembered address before the server closes the connection, so
  // this failure belongs to the remembered page: the reload view shows and the web view hides.
  web().loadRequest(NSURLRequest::requestWithURL(server.url("/act/gone")));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !screen->reloadView->isHidden(); }, kLoadSeconds));
  EXPECT_EQ(screen->currentUrl(), server.url("/act/gone"));
  EXPECT_TRUE(web().isHidden());

  // Refresh tries the remembered page again.
  server.route("GET", "/act/gone", Reply::text(activityPage("back"), "text/html; charset=utf-8"));
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonRefresh));
  EXPECT_TRUE(screen->reloadView->isHidden());
  EXPECT_FALSE(web().isHidden());
  ASSERT_TRUE(waitForPage("back"));
}

TEST_F(ActivityPage, BackStepsInsideThePageAndForgetsTheAddress) {
  ASSERT_TRUE(waitForPage("one"));
  // The click from script navigates inside the web view, giving it history to go back through.
  web().stringByEvaluatingJavaScriptFromString("document.getElementById('next').click()");
  ASSERT_TRUE(waitForPage("two"));
  EXPECT_EQ(screen->currentUrl(), server.url("/act/2"));
  // With history present, the back tap steps back in the web view and clears the remembered
  // address instead of leaving the screen.
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonBack));
  EXPECT_EQ(screen->currentUrl(), std::nullopt);
  ASSERT_TRUE(waitForPage("one"));
  EXPECT_EQ(navigation->topViewController(), screen);
  // Nothing to go back to: the screen leaves.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !web().canGoBack(); }, kLoadSeconds));
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonBack));
  // Half a second of run loop lets the pop finish before the stack is checked.
  RunLoop::main().advance(0.5);
  EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(ActivityPage, LoginEventsReachThePage) {
  ASSERT_TRUE(waitForPage("one"));
  // A login reaches the page as state 0 and a cancelled login as state 1, in the order they are
  // posted.
  NotificationCenter::defaultCenter()->post(UserCenter::kUserDidLoginNotification);
  NotificationCenter::defaultCenter()->post(WebViewManager::kLoginCancelNotification);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return heard() == "loginEvent:login:0,loginEvent:login:1"; },
                                       kLoadSeconds))
      << heard();
}

}  // namespace
}  // namespace kelvo
