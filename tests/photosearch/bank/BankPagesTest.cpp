// The question-bank page and the search page screens of the page table in
// the web engine, against pages of the fixture server, and the error report
// screen against its service route.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/KitRegistration.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "kit/view/KXAnimatedLoadingView.h"
#include "photosearch/bank/BankScreensRegistration.h"
#include "photosearch/bank/SubjectCorrectViewController.h"
#include "photosearch/bank/SubjectDetailViewController.h"
#include "photosearch/search/SearchScreensRegistration.h"
#include "photosearch/search/SearchInputViewController.h"
#include "photosearch/search/WebSearchViewController.h"
#include "kit/input/PlaceholderTextView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/FixtureServer.h"
#include "support/SettleMainQueue.h"
#include "web/cache/KXWebLocalCacheDataSource.h"
#include "web/cache/KXWebLocalCacheManager.h"
#include "web/cache/MyWebCacheConfig.h"
#include "web/hybrid/WebRegistration.h"
#include "web/screen/WebScreensRegistration.h"

namespace kelvo {
namespace {

using testing::FixtureServer;
using testing::Reply;

// The web process can take tens of seconds for one navigation on a loaded
// machine; a wait ends as soon as what it waits for holds.
constexpr double kWait = 120;
// Both fixture routes serve this same body; the tests check only which requests reached the server
// and with what query, never what a page shows.
constexpr const char* kPage = "<html><body>page</body></html>";

// Holds the cache's update answer until the test lets it end.
struct SlowCacheSource : KXWebLocalCacheDataSource {
  // Answers true but keeps the result block instead of calling it, so no cache answer arrives
  // until a test takes `pending` and calls it.
  bool webLocalCacheManagerShouldRequestCache(KXWebLocalCacheManager&, RequestResultBlock result) override {
    pending = std::move(result);
    return true;
  }
  RequestResultBlock pending;
};

class BankPages : public ::testing::Test {
 protected:
  // Every registration runs after the manual clock is installed. The site URL is pointed at the
  // fixture server, so the report screen's service request also reaches it.
  void SetUp() override {
    installManualClock();
    registerShellBase();
    registerKit();
    registerWeb();
    registerWebScreens();
    registerSearchScreens();
    registerBankScreens();
    // Only the two page routes are known before the server starts; the report test adds its
    // service route per row.
    for (const char* path : {"/sysqa.html", "/search.html"}) server.route("GET", path, Reply::text(kPage, "text/html"));
    ASSERT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    // The navigation controller, rooted at a plain screen, becomes the window's root, and push()
    // stacks each tested screen above that root.
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    closeAlerts();
    // What a search scheduled (its analytics, the pages' transitions) runs
    // out with its test.
    testing::settleMainQueue(5);
    // The data source that openBankPage installs lives in the shared manager, so it is dropped
    // here before the next test; the site URL is cleared the same way.
    KXWebLocalCacheManager::shareManager()->setDataSource(nullptr);
    ServerConfig::shared()->setSiteURL(std::nullopt);
    UIEventSimulator::resetForTesting();
  }

  // A shown alert holds itself until closed.
  static void closeAlerts() {
    // Closes at most five alerts, each by its first button, giving the run loop a second after
    // each so the next alert can become key; it stops as soon as none is key.
    for (int i = 0; i < 5; ++i) {
      auto alert = KXAlertViewManager::shareManager()->keyAlertView();
      if (!alert) break;
      alert->dismissWithButtonIndex(0);
      RunLoop::main().advance(1);
    }
  }
  // The bank page of a table whose "SYSQA" is `cached`: with the cache, the
  // page waits for the cache's answer, showing its loading animation.
  void openBankPage(bool cached, const char* nib) {
    // The table is written and the slow source installed before the screen exists, so a cached
    // layout's update request is caught by `source` rather than answered.
    writePageTable(cached);
    auto source = std::make_shared<SlowCacheSource>();
    KXWebLocalCacheManager::shareManager()->setDataSource(source);
    // The id holds '&', '=' and '#'; traced through the expected query, '&' becomes %26, '=' %3D
    // and '#' %23, and the second argument 0 becomes "type=0".
    auto page = std::make_shared<SubjectDetailViewController>("S1&type=9#x", 0);
    // The layout follows the table's "usingCache" flag: true picks "SubjectDetailViewController",
    // false picks "SubjectDetailWithoutCacheViewController".
    EXPECT_EQ(page->nibName(), nib);
    push(page);
    if (cached) {
      ASSERT_TRUE(source->pending);
      // With nothing left to run, the page still waits: no load went to
      // its web view.
      RunLoop::main().drain();
      EXPECT_FALSE(page->loadingAss()->isHidden());
      EXPECT_FALSE(page->webView()->isLoading());
      EXPECT_TRUE(server.requestsTo("/sysqa.html").empty());
      // std::exchange empties `pending` before the call, so the block runs once and the source
      // keeps no callback; answering (false, nullptr) lets the page go on to load.
      std::exchange(source->pending, nullptr)(false, nullptr);
    }
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !server.requestsTo("/sysqa.html").empty(); }, kWait));
    // The id stays one query value whatever it holds.
    EXPECT_EQ(server.requestsTo("/sysqa.html")[0].query, "qId=S1%26type%3D9%23x&type=0");
    // loadingAss() may be null (hence the check); when the screen has one, it must be hidden once
    // the page request has gone out.
    if (page->loadingAss()) {
      EXPECT_TRUE(page->loadingAss()->isHidden());
    }
  }

  // The saved page table the screens read.
  void writePageTable(bool cached) {
    // The table lives in the file "vjv" under the web cache's local path: version "1" and two
    // pages, "SYSQA" and "SEARCH", each pointing at its fixture route and carrying `cached` as its
    // "usingCache" flag.
    const std::string dir = MyWebCacheConfig().localCachePath();
    ASSERT_TRUE(Files::createDirectory(dir).ok());
    Value table{{"vjvVersion", "1"}};
    table["SYSQA"] = {{"url", server.baseUrl() + "/sysqa.html"}, {"pageKey", "SYSQA"}, {"usingCache", cached}};
    table["SEARCH"] = {{"url", server.baseUrl() + "/search.html"}, {"pageKey", "SEARCH"}, {"usingCache", cached}};
    ASSERT_TRUE(PropertyList::writeFile(dir + "/vjv", table).ok());
  }
  void push(const std::shared_ptr<UIViewController>& screen) {
    // Pushed without animation, then one second of the manual clock so the appearance transitions
    // finish before the test looks.
    navigation->pushViewController(screen, false);
    RunLoop::main().advance(1);
  }

  FixtureServer server;
  std::shared_ptr<UIWindow> window = UIWindow::create(UIScreen::mainScreen()->bounds());
  std::shared_ptr<BaseViewController> root = std::make_shared<BaseViewController>();
  std::shared_ptr<BaseNavigationViewController> navigation = BaseNavigationViewController::create(root);
};

// The table is read once per process: one test for each layout.
TEST_F(BankPages, TheCachedLayoutWaitsForTheCache) { openBankPage(true, "SubjectDetailViewController"); }

TEST_F(BankPages, TheLiveLayoutLoadsAtOnce) { openBankPage(false, "SubjectDetailWithoutCacheViewController"); }

TEST_F(BankPages, TheSearchPageAddressEscapesTheText) {
  writePageTable(false);
  // Traced through the expected address, '&' becomes %26, '#' %23, the space %20, and the last
  // character its three UTF-8 bytes, each percent-escaped; the second argument 1 becomes "type=1".
  auto search = std::make_shared<WebSearchWithoutCacheViewController>("a&b#c 中", 1);
  EXPECT_EQ(search->getFinalUrl(), server.baseUrl() + "/search.html?kw=a%26b%23c%20%E4%B8%AD&type=1");
  push(search);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !server.requestsTo("/search.html").empty(); }, kWait));
  // New text and type followed by reSearch() make a second request to the same route, whose query
  // carries the new values: "type=0" and the escaped new text.
  search->setSearchContent("新的");
  search->setType(0);
  search->reSearch();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo("/search.html").size() == 2; }, kWait));
  EXPECT_EQ(server.requestsTo("/search.html")[1].query, "kw=%E6%96%B0%E7%9A%84&type=0");
}

TEST_F(BankPages, AnErrorReportRefusesBlanksAndClosesOnSuccess) {
  struct Row {
    const char* name;
    std::string text;
    // A row without a code also adds no route, so the test expects no request at all.
    std::optional<int> code;  // nullopt: refused on the spot
    bool closes;
  };
  const std::vector<Row> rows = {
      {"blanks and line breaks", "  \n \n", std::nullopt, false},
      {"refused by the server", " 答案 错了\n", -7, false},
      {"accepted", " 答案 错了\n", 0, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Records are cleared per row so that requestsTo() counts only this row's report.
    server.clearRecords();
    if (row.code) {
      // The server's reply nests the code and a "detail" under result.resultCode; the detail "收到啦"
      // is what the test waits to see on screen.
      Value reply{{"result", {{"resultCode", {{"code", *row.code}, {"detail", "收到啦"}}}, {"value", Value::object()}}}};
      server.route("GET", "/mobile/addSysQaJiuCuo.json", Reply::json(reply));
    }
    auto report = SubjectCorrectViewController::initWithSystemQuestionId("S7");
    push(report);
    ASSERT_TRUE(UIEventSimulator::pasteText(report->outlets().textView, row.text));
    ASSERT_TRUE(UIScreenProbe::tapView(report->outlets().buttonSubmit));
    // A tenth of a second is enough for the blank-text alert, which appears without any request.
    RunLoop::main().advance(0.1);
    if (!row.code) {
      EXPECT_TRUE(UIScreenProbe::findViewWithText(SubjectCorrectViewController::kBlankAlert));
      EXPECT_TRUE(server.requestsTo("/mobile/addSysQaJiuCuo.json").empty());
    } else {
      ASSERT_TRUE(RunLoop::main().runUntil([] { return UIScreenProbe::findViewWithText("收到啦") != nullptr; }, kWait));
      const auto sent = server.requestsTo("/mobile/addSysQaJiuCuo.json");
      ASSERT_EQ(sent.size(), 1u);
      // The text reaches the server as pasted, with its spaces and line break, not trimmed.
      EXPECT_EQ(sent[0].queryParam("content"), row.text);
      EXPECT_EQ(sent[0].queryParam("sysQaIdString"), "S7");
    }
    RunLoop::main().advance(1);
    // Only the accepted row, code 0, pops the report screen; a refusal leaves it on top.
    EXPECT_EQ(navigation->topViewController() == report, !row.closes);
    closeAlerts();
    // The stack goes back to the root and the clock runs four seconds so the next row starts from
    // the same screen.
    navigation->popToRootViewControllerAnimated(false);
    RunLoop::main().advance(4);
  }
}

TEST_F(BankPages, ASearchFromTheInputAboveAResultPageSearchesThatPageAgain) {
  writePageTable(false);
  auto results = std::make_shared<WebSearchWithoutCacheViewController>("旧的", 0);
  push(results);
  // The result page must have made exactly one request before the input screen covers it.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo("/search.html").size() == 1; }, kWait));
  // The input screen's class is registered before one is created.
  SearchInputViewController::registerClass();
  auto input = std::make_shared<SearchInputViewController>();
  push(input);
  // The search goes to the result page below instead of pushing a new one: the second request
  // comes from that page, and afterwards the stack holds only the root and `results`.
  input->startSearch("新的 题", true);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo("/search.html").size() == 2; }, kWait));
  // The type in the query is whatever the input screen reports as its search type, not a fixed
  // value.
  EXPECT_EQ(server.requestsTo("/search.html")[1].query, "kw=%E6%96%B0%E7%9A%84%20%E9%A2%98&type=" +
                                                            std::to_string(input->searchType()));
  RunLoop::main().advance(1);
  EXPECT_EQ(navigation->topViewController(), results);
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

}  // namespace
}  // namespace kelvo
