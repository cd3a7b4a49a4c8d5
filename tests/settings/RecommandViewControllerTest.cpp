// The recommended-apps page on the web engine against the loopback server as
// the site: the page it opens, which addresses it remembers, which failures
// show the reload view, scrolling held until the first load, and refresh
// after going back inside the page.
#include "settings/screen/recommend/RecommandViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/view/KXProgressView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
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

namespace kelvo {
namespace {

using testing::Reply;
// The slow page answers after 60 seconds, so a click on it leaves a load in progress. The apk path
// is served with the Android package type.
constexpr const char* kIndex = "/activity/wap/recommend_apps/kelvo/index.jsp";
constexpr const char* kDetail = "/activity/wap/recommend_apps/kelvo/detail.jsp";
constexpr const char* kSlow = "/activity/wap/recommend_apps/kelvo/slow.jsp";
constexpr const char* kApk = "/download/notes.apk";

// The 3000-pixel body lets the page scroll. detail and slow are relative links, while apk uses the
// absolute path.
std::string appsPage(const std::string& name) {
  return "<html><body style=\"height:3000px\"><h1>" + name +
         "</h1><a id=\"detail\" href=\"detail.jsp\">detail</a><a id=\"apk\" href=\"" + kApk +
         "\">apk</a><a id=\"slow\" href=\"slow.jsp\">slow</a></body></html>";
}

Reply html(const std::string& body) { return Reply::text(body, "text/html; charset=utf-8"); }

class RecommendedAppsPage : public testing::WebPageScreenTest {
 protected:
  void SetUp() override {
    WebPageScreenTest::SetUp();
    // The class is registered before ScreenTable::create looks up its name, and the site URL
    // points at the loopback server so the screen's page address resolves there.
    RecommandViewController::registerClass();
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    server.route("GET", kIndex, html(appsPage("apps")));
    server.route("GET", kDetail, html(appsPage("detail")));
    server.route("GET", kApk, Reply::text("not an app", "application/vnd.android.package-archive"));
    Reply slow = html(appsPage("slow"));
    slow.delaySeconds = 60;
    server.route("GET", kSlow, slow);
    screen = std::dynamic_pointer_cast<RecommandViewController>(ScreenTable::create("RecommandViewController"));
    ASSERT_TRUE(screen);
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(screen->recommandWebView->hasEngine());
  }
  // The screen is popped and released before the base teardown. The site URL is cleared so that
  // later tests fall back to the default.
  void TearDown() override {
    navigation->popToRootViewControllerAnimated(false);
    screen.reset();
    WebPageScreenTest::TearDown();
    server.stop();
    ServerConfig::shared()->setSiteURL(std::nullopt);
  }

  UIWebView& web() { return *screen->recommandWebView; }
  bool waitForPage(const std::string& name) { return WebPageScreenTest::waitForPage(web(), name); }
  // Clicks by element id through injected script. The id is inserted into the script text as
  // given.
  void click(const std::string& id) {
    web().stringByEvaluatingJavaScriptFromString("document.getElementById('" + id + "').click()");
  }

  std::shared_ptr<RecommandViewController> screen;
};

// Scrolling stays off until the first page has loaded.
TEST_F(RecommendedAppsPage, OpensTheSitesPageAndScrollsOnlyOnceItHasLoaded) {
  EXPECT_EQ(screen->labelTitle->text(), "精品推荐");
  EXPECT_EQ(screen->currentUrl(), server.url(kIndex));
  EXPECT_FALSE(web().scrollView()->isScrollEnabled());
  // Asked for 2.0, the page glides as far as a list, not as a web view's
  // fast default.
  EXPECT_DOUBLE_EQ(web().scrollView()->decelerationRate(), UIScrollViewDecelerationRateNormal);
  ASSERT_TRUE(waitForPage("apps"));
  EXPECT_TRUE(web().scrollView()->isScrollEnabled());
  // The client identity travels with the page request.
  ASSERT_FALSE(server.requestsTo(kIndex).empty());
  EXPECT_TRUE(server.requestsTo(kIndex).front().header("KX-UA"));
}

TEST_F(RecommendedAppsPage, OnlyRealPagesAreRemembered) {
  ASSERT_TRUE(waitForPage("apps"));
  const std::string page = server.url(kIndex);
  // Each entry is a link, a yes/no value, and the address the screen should remember afterwards.
  // Only the detail page replaces the remembered index page. The blank, share, kx, intent and apk
  // links all leave it unchanged.
  expectLinks(*screen, web(),
              {
                  {"", true, page},
                  {"about:blank", true, page},
                  {"share:{\"title\":\"t\"}", false, page},
                  {"kx://goDailyShare", false, page},
                  {"intent:open", false, page},
                  {server.url(kApk), false, page},
                  {server.url(kDetail), true, server.url(kDetail)},
              });
}

TEST_F(RecommendedAppsPage, AnAppLinkInThePageIsNeitherRememberedNorLoaded) {
  ASSERT_TRUE(waitForPage("apps"));
  click("apk");
  // The next navigation is decided after the app link's.
  click("detail");
  // Waiting for the detail page also means the apk click has been decided, since the detail click
  // came after it.
  ASSERT_TRUE(waitForPage("detail"));
  EXPECT_TRUE(server.requestsTo(kApk).empty());
  EXPECT_EQ(screen->currentUrl(), server.url(kDetail));
}

TEST_F(RecommendedAppsPage, OnlyAFailureOfTheRememberedPageShowsTheReloadView) {
  ASSERT_TRUE(waitForPage("apps"));
  struct Case {
    const char* name;
    long code;
    bool shows;
  };
  // A load cancelled by a new navigation never shows it.
  const std::vector<Case> cases = {{"cancelled", -999, false}, {"refused", -1004, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Calling the failure callback directly stands in for a failed load. -999 (cancelled) must
    // leave everything showing, while -1004 (refused) swaps the web view for the reload view.
    screen->webView(web(), Error{"NSURLErrorDomain", c.code, c.name});
    EXPECT_EQ(!screen->reloadView->isHidden(), c.shows);
    EXPECT_EQ(web().isHidden(), c.shows);
  }
  // A tap on the reload view tries the remembered page again.
  const std::size_t before = server.requestsTo(kIndex).size();
  ASSERT_TRUE(UIEventSimulator::tapView(screen->reloadView));
  EXPECT_TRUE(screen->reloadView->isHidden());
  EXPECT_FALSE(web().isHidden());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo(kIndex).size() > before; }, kLoadSeconds));
  ASSERT_TRUE(waitForPage("apps"));
}

TEST_F(RecommendedAppsPage, AStoppedLoadLeavesThePageUp) {
  ASSERT_TRUE(waitForPage("apps"));
  click("slow");
  // Waits until the slow page is both remembered and loading, so that stopLoading really cuts a
  // load in progress.
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return screen->currentUrl() == server.url(kSlow) && screen->progressView->isLoading(); }, kLoadSeconds));
  web().stopLoading();
  // The stopped load's failure comes before the next page.
  click("detail");
  ASSERT_TRUE(waitForPage("detail"));
  EXPECT_TRUE(screen->reloadView->isHidden());
  EXPECT_FALSE(web().isHidden());
}

TEST_F(RecommendedAppsPage, AFailedPageShowsTheReloadViewAndRefreshTriesItAgain) {
  ASSERT_TRUE(waitForPage("apps"));
  // A closed connection makes the detail load fail. The address is still remembered, so refresh
  // can try it again.
  server.route("GET", kDetail, Reply::closed());
  click("detail");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !screen->reloadView->isHidden(); }, kLoadSeconds));
  EXPECT_EQ(screen->currentUrl(), server.url(kDetail));
  EXPECT_TRUE(web().isHidden());

  // The detail route is restored before the refresh, so the retry loads.
  server.route("GET", kDetail, html(appsPage("detail")));
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonRefresh));
  EXPECT_TRUE(screen->reloadView->isHidden());
  ASSERT_TRUE(waitForPage("detail"));
}

TEST_F(RecommendedAppsPage, AfterGoingBackRefreshReloadsThePageOnScreen) {
  ASSERT_TRUE(waitForPage("apps"));
  click("detail");
  ASSERT_TRUE(waitForPage("detail"));
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonBack));
  // Going back inside the page clears the remembered address. The refresh that follows reloads the
  // index on screen, and the detail page is not requested again.
  EXPECT_EQ(screen->currentUrl(), std::nullopt);
  ASSERT_TRUE(waitForPage("apps"));
  EXPECT_EQ(navigation->topViewController(), screen);

  const std::size_t details = server.requestsTo(kDetail).size();
  const std::size_t indexes = server.requestsTo(kIndex).size();
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonRefresh));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo(kIndex).size() > indexes; }, kLoadSeconds));
  ASSERT_TRUE(waitForPage("apps"));
  EXPECT_EQ(server.requestsTo(kDetail).size(), details);

  // Nothing left to go back to: the screen leaves.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !web().canGoBack(); }, kLoadSeconds));
  ASSERT_TRUE(UIEventSimulator::tapView(screen->buttonBack));
  // Half a second lets the pop finish before the navigation stack is checked.
  RunLoop::main().advance(0.5);
  EXPECT_EQ(navigation->topViewController(), root);
}

}  // namespace
}  // namespace kelvo
