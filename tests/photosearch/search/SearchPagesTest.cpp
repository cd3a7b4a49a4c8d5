// The search result screen and the similar-question page on the bundled
// search page, in the web engine, against the demo search route of the
// fixture server; the ask bar by scroll samples on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "account/manager/UserDefaultHandler.h"
#include "analytics/KXUMSAgent.h"
#include "analytics/store/UMSDataService.h"
#include "kit/KitRegistration.h"
#include "kit/modal/KXToast.h"
#include "photosearch/bank/BankScreensRegistration.h"
#include "photosearch/bank/SubjectDetailViewController.h"
#include "photosearch/search/ExtraSearchViewController.h"
#include "photosearch/search/SearchScreensRegistration.h"
#include "photosearch/search/SearchViewController.h"
#include "platform/device/DeviceFacts.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/subject/Subject.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/FixtureServer.h"
#include "support/SettleMainQueue.h"
#include "web/cache/MyWebCacheConfig.h"
#include "web/hybrid/WebRegistration.h"
#include "web/screen/WebScreensRegistration.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::Reply;

constexpr double kPageSeconds = 30;
constexpr const char* kSearchRoute = "/mobile/searchPage.json";

class SearchPagesOnTheEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.loadManifest(KELVO_DEMO_MANIFEST).ok());
    ASSERT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    registerShellBase();
    registerKit();
    registerSearchScreens();
    registerWeb();
    registerWebScreens();
    registerBankScreens();
    // Three results a page, whatever is searched: two of the bank and one
    // asked question.
    Reply results = Reply::json(Value::parse(R"({"result":{"resultCode":{"code":0,"detail":"ok"},"value":{"questions":[)"
                                          R"({"kind":"sys","id":"S1024","content":"已知三角形的两边长分别为3和5，求第三边的取值范围。"},)"
                                          R"({"kind":"user","id":52001,"content":"第三边的范围怎么求？为什么要用两边之差？"},)"
                                          R"({"kind":"sys","id":"S2048","content":"三角形三边关系：任意两边之和大于第三边。"}]}}})"));
    // The page asks from its own origin.
    results.headers.emplace_back("Access-Control-Allow-Origin", "*");
    server.route("GET", kSearchRoute, results);
    // The bank page a result opens, live from the fixture server.
    server.route("GET", "/sysqa.html", Reply::text("<html><body>bank</body></html>", "text/html"));
    const std::string dir = MyWebCacheConfig().localCachePath();
    ASSERT_TRUE(Files::createDirectory(dir).ok());
    ASSERT_TRUE(PropertyList::writeFile(dir + "/vjv", Value{{"vjvVersion", "1"},
                                                            {"SYSQA",
                                                             {{"url", server.baseUrl() + "/sysqa.html"},
                                                              {"pageKey", "SYSQA"},
                                                              {"usingCache", false}}}})
                    .ok());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }
  // A page error's toast goes with its test, and its fading and the
  // settings' write end with it.
  void TearDown() override {
    ServerConfig::shared()->setSiteURL(std::nullopt);
    UIEventSimulator::resetForTesting();
    KXToast::dismissAllToast();
    testing::settleMainQueue(KXToast::kLongVisibleSeconds + 3 * KXToast::kAnimationSeconds);
  }

  static std::string eval(const std::shared_ptr<UIWebView>& web, const std::string& script) {
    return web->stringByEvaluatingJavaScriptFromString(script);
  }
  // The parameters the page parsed from its last search, once it has shown
  // `pages` pages of results.
  static std::optional<Value> parsedOnceShown(const std::shared_ptr<UIWebView>& web, int pages = 1) {
    const std::string probe = "window.kxSearchState&&window.kxSearchState.pages>=" + std::to_string(pages) +
                              "?JSON.stringify(window.kxSearchState.params):''";
    std::string text;
    if (!RunLoop::main().runUntil([&] { return !(text = eval(web, probe)).empty(); }, kPageSeconds)) {
      return std::nullopt;
    }
    return Value::parse(text);
  }
  std::size_t searchRequests() const {
    const auto requests = server.requests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(),
                                                  [](const auto& r) { return r.path == kSearchRoute; }));
  }

  FixtureServer server;
  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<BaseViewController> root = std::make_shared<BaseViewController>();
  std::shared_ptr<BaseNavigationViewController> navigation = BaseNavigationViewController::create(root);
};

TEST_F(SearchPagesOnTheEngine, TheTextReachesThePageIntactButForItsLineFeeds) {
  // A single quote, a double quote, a backslash before "n", a carriage
  // return and a line feed: each once broke the script or the object.
  const std::string typed = "it's \"3\" a\\nb\rc\nd";
  auto screen = std::make_shared<SearchViewController>();
  screen->setStringToSearch(typed);
  navigation->pushViewController(screen, false);
  auto parsed = parsedOnceShown(screen->pageWebView());
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)["searchKey"], "it's \"3\" a\\nb\rcd");
  EXPECT_EQ((*parsed)["searchFrom"], "0");
  EXPECT_EQ((*parsed)["searchGradeId"], "0");
  EXPECT_FALSE(screen->pageWebView()->isHidden());
  EXPECT_EQ(searchRequests(), 1u);
}

TEST_F(SearchPagesOnTheEngine, ReachingTheBottomTwiceLoadsMoreOnce) {
  auto screen = std::make_shared<SearchViewController>();
  screen->setStringToSearch("三角形");
  navigation->pushViewController(screen, false);
  ASSERT_TRUE(parsedOnceShown(screen->pageWebView()));
  // The engine reports the page's own scroll state as well. Padding keeps
  // the real page well above its bottom, so only the offsets set below can
  // reach it; otherwise a report that the short page sits at its bottom once
  // the second page has come would rightly ask for a third.
  eval(screen->pageWebView(), "document.body.style.paddingBottom='10000px'");
  auto& scroll = *screen->pageWebView()->scrollView();
  const CGFloat height = scroll.frame().size.height;
  scroll.setContentSize(CGSizeMake(320, height + 500));
  scroll.setContentOffset(CGPointMake(0, 500));
  EXPECT_TRUE(screen->isLoading());
  scroll.setContentOffset(CGPointMake(0, 400));
  scroll.setContentOffset(CGPointMake(0, 500));
  ASSERT_TRUE(parsedOnceShown(screen->pageWebView(), 2));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !screen->isLoading(); }, kPageSeconds));
  EXPECT_EQ(searchRequests(), 2u);
}

TEST_F(SearchPagesOnTheEngine, AChosenBankQuestionIsLoggedWithItsPosition) {
  auto screen = std::make_shared<SearchViewController>();
  screen->setStringToSearch("三角形");
  navigation->pushViewController(screen, false);
  ASSERT_TRUE(parsedOnceShown(screen->pageWebView()));
  eval(screen->pageWebView(), "document.querySelectorAll('.item')[2].click()");
  auto agent = KXUMSAgent::getInstance();
  // The search store "sc" keeps the keyword with the positions chosen.
  const auto searches = [] {
    UMSDataService::flushForTesting();
    return UserDefaults::standardUserDefaults()->arrayForKey("sc");
  };
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !searches().empty(); }, kPageSeconds));
  EXPECT_EQ(searches()[0], (Value{{"kw", "三角形"}, {"pos", Value::array({2})}}));
  const auto& events = agent->events();
  EXPECT_NE(std::find(events.begin(), events.end(), KXUMSAgent::EventRecord{"1404", "1404", 1}), events.end());
  EXPECT_EQ(screen->accessProtocol(), 1);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !server.requestsTo("/sysqa.html").empty(); }, kPageSeconds));
  auto bank = std::dynamic_pointer_cast<SubjectDetailViewController>(navigation->topViewController());
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->questionId(), "S2048");
  EXPECT_EQ(server.requestsTo("/sysqa.html")[0].query, "qId=S2048&type=0");
}

TEST_F(SearchPagesOnTheEngine, APageErrorShowsAToast) {
  auto screen = std::make_shared<SearchViewController>();
  screen->setStringToSearch("三角形");
  navigation->pushViewController(screen, false);
  ASSERT_TRUE(parsedOnceShown(screen->pageWebView()));
  // A plus the page leaves unescaped is the message's own plus.
  eval(screen->pageWebView(), "location.href='kx://error&1+1%3D2%20'+encodeURIComponent('搜索出错了 & 稍后再试')");
  EXPECT_TRUE(RunLoop::main().runUntil(
      [] { return UIScreenProbe::findViewWithText("1+1=2 搜索出错了 & 稍后再试") != nullptr; }, kPageSeconds));
}

TEST_F(SearchPagesOnTheEngine, SimilarQuestionsSearchWithGradeCourseAndNoPictureSaving) {
  UserDefaultHandler::setShowImageMode(2);
  auto question = std::make_shared<UserQuestion>();
  question->content = UserTalking::talkingWithText(std::string("二次函数的顶点怎么求"), std::nullopt);
  question->subject = Subject::subjectWithCourseId(2, "数学", 3, "初二");
  auto screen = std::make_shared<ExtraSearchViewController>();
  screen->setUserQuestion(question);
  navigation->pushViewController(screen, false);
  auto parsed = parsedOnceShown(screen->pageWebView());
  ASSERT_TRUE(parsed);
  EXPECT_EQ((*parsed)["searchKey"], "二次函数的顶点怎么求");
  EXPECT_EQ((*parsed)["searchGradeId"], "3");
  EXPECT_EQ((*parsed)["searchSubjectId"], "2");
  EXPECT_EQ((*parsed)["searchFrom"], "1");
  EXPECT_EQ((*parsed)["isSaveFlow"], "0");
}

class SearchAskBar : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    registerShellBase();
    registerKit();
    registerSearchScreens();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    navigation->pushViewController(screen, false);
    RunLoop::main().advance(1);
    // The page's own report of its size comes in before the test gives the
    // scroll view one, or it would shrink the content under the test.
    auto page = screen->pageWebView();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !page->isLoading(); }, kPageSeconds));
    page->stringByEvaluatingJavaScriptFromString("1");
    scroll = page->scrollView();
    scroll->setContentSize(CGSizeMake(320, 5000));
  }
  void TearDown() override { UIEventSimulator::resetForTesting(); }
  bool barShown() const { return screen->viewMakingQuestion()->alpha() > 0; }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<BaseViewController> root = std::make_shared<BaseViewController>();
  std::shared_ptr<BaseNavigationViewController> navigation = BaseNavigationViewController::create(root);
  std::shared_ptr<SearchViewController> screen = std::make_shared<SearchViewController>();
  std::shared_ptr<UIScrollView> scroll;
};

TEST_F(SearchAskBar, TheResultsGlideAsFarAsAList) {
  EXPECT_DOUBLE_EQ(scroll->decelerationRate(), UIScrollViewDecelerationRateNormal);
}

TEST_F(SearchAskBar, ShowsWhenScrolledBackAndHidesWhenScrolledOnFast) {
  EXPECT_FALSE(barShown());
  EXPECT_EQ(screen->viewMakingQuestion()->frame().origin.y, 568);
  struct Step {
    const char* name;
    double secondsBefore;
    CGFloat offsetY;
    bool shown;
  };
  const std::vector<Step> steps = {
      {"into the results", 0, 300, false},
      {"back by 20 points", 0.5, 280, false},
      {"back by 21 points", 0.5, 259, true},
      // The threshold is |dy| / dt * 0.005: 30 points in 1 ms stay below it.
      {"on, 30 points within a millisecond", 0.001, 289, true},
      {"on, 30 points in half a second", 0.5, 319, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    RunLoop::main().advance(step.secondsBefore);
    // Animations give the views their final values at once.
    scroll->setContentOffset(CGPointMake(0, step.offsetY));
    EXPECT_EQ(barShown(), step.shown);
    EXPECT_EQ(screen->viewMakingQuestion()->frame().origin.y, step.shown ? 518 : 568);
  }
}

}  // namespace
}  // namespace kelvo
