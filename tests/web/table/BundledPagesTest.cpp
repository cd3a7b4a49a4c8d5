// The pages of the bundle's initial web-cache package, installed as a first
// launch installs them and shown from the cache folder in the client's page
// controller: each passes its digest check, loads its data from the site
// through the HTTP bridge with its address's parameters, names its title to
// the client, and answers the functions the client calls in it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/KitRegistration.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWebView.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/FixtureServer.h"
#include "support/SettleMainQueue.h"
#include "web/cache/KXWCCacheVerifier.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheManager.h"
#include "web/cache/KXWebLocalCacheSource.h"
#include "web/cache/MyWebCacheConfig.h"
#include "web/hybrid/KXCDVDataBus.h"
#include "web/hybrid/KXHybridViewController.h"
#include "web/hybrid/WebRegistration.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

using testing::Reply;

// The web process can take tens of seconds for one navigation on a loaded
// machine; a wait ends as soon as what it waits for holds.
constexpr double kWaitSeconds = 120;

Value reply(const Value& value) { return Value{{"result", {{"resultCode", {{"code", 0}}}, {"value", value}}}}; }

// Stands for the client's search screen, which pages open by its name.
class SearchScreen : public BaseViewController {};

class BundledPages : public ::testing::Test {
 protected:
  void SetUp() override {
    registerShellBase();
    registerKit();
    registerWeb();
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    main = std::make_shared<BaseNavigationViewController>();
    main->pushViewController(std::make_shared<BaseViewController>(), false);
    window->setRootViewController(main);
    window->makeKeyAndVisible();
    ASSERT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
    installBundledPackage();
    KXCDVDataBus::shareDataBus()->addObserver(this, kDataTransferTargetDailyTitleName,
                                              [this](const Notification& n) { titles.push_back(n.userInfo()); });
    KXCDVDataBus::shareDataBus()->addObserver(this, kDataTransferTargetDailyGoBack,
                                              [this](const Notification& n) { goBacks.push_back(n.userInfo()); });
  }
  void TearDown() override {
    KXCDVDataBus::shareDataBus()->removeObserver(this);
    KXWebLocalCacheManager::shareManager()->setDataSource(nullptr);
    ServerConfig::shared()->setSiteURL(std::nullopt);
  }

  // As a first launch does: the page table hands the facade the bundle's
  // package list and zip.
  void installBundledPackage() {
    auto table = MyWebCacheManager::create(Bundle::mainBundle(), Sandbox::tmpPath() + "/pages-table/vjv");
    auto facade = KXWebLocalCacheManager::shareManager();
    facade->setDataSource(table);
    facade->setDelegate(table);
    auto config = std::make_shared<KXWebLocalCacheConfig>();
    config->setFirstLoad(true);
    facade->loadConfig(config);
    bool ready = false;
    facade->verifyIsLoadFinished([&] { ready = true; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return ready; }, kWaitSeconds));
  }

  // Shows the cached page at `path` (below the page host, query included)
  // and waits until its content shows `text`.
  void open(const std::string& path, const std::string& text) {
    page = std::make_shared<KXHybridViewController>();
    page->setStartPage("file://" + KXWCConfigCenter::shareCenter()->cachePath() + "/pages.kelvo.example/mbweb/" +
                       path);
    page->view();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->running(); }, kWaitSeconds));
    main->pushViewController(page, false);
    waitForText(text);
  }
  void waitForText(const std::string& text) {
    const bool shown = RunLoop::main().runUntil([&] { return content().find(text) != std::string::npos; },
                                                kWaitSeconds);
    ASSERT_TRUE(shown) << "waiting for \"" << text << "\", the page shows \"" << content() << "\"";
  }
  std::string eval(const std::string& script) { return page->webView()->stringByEvaluatingJavaScriptFromString(script); }
  std::string content() { return eval("document.body ? document.body.innerText : ''"); }

  testing::FixtureServer server;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<BaseNavigationViewController> main;
  std::shared_ptr<KXHybridViewController> page;
  std::vector<Value> titles;
  std::vector<Value> goBacks;
};

TEST_F(BundledPages, EveryPackagedFileIsInstalledAndPassesItsDigest) {
  const auto records = KXWCDatabaseManager::shareManager()->queryAllCacheData();
  auto list = Files::readText(Bundle::mainBundle()->pathForResource("WebCacheVersion", "json"));
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(records.size(), Value::parse(*list)["result"]["value"]["files"].size());
  for (const auto& record : records) {
    EXPECT_TRUE(KXWCCacheVerifier(record, std::nullopt).syncVerify()) << record->targetURL().value_or("");
    EXPECT_TRUE(KXWebLocalCacheManager::shareManager()->cachePathOfURLString(record->targetURL().value_or("")));
  }
}

// Each page asks the site for its data with its address's parameters and
// shows it under its title.
TEST_F(BundledPages, EachPageLoadsItsDataThroughTheBridge) {
  struct Row {
    const char* page;
    const char* data;
    Value sent;
    Value value;
    const char* shows;
    Value title;
  };
  const Row rows[] = {
      {"daily/index.html?id=7", "/mbweb/daily/article.json", {{"dailyId", "7"}},
       {{"title", "读书"}, {"date", "周一"}, {"parts", {"第一段"}}}, "第一段", {"读书", "周一"}},
      {"search/index.html?kw=%E6%96%B9%E7%A8%8B&type=1", "/mbweb/search/list.json", {{"kw", "方程"}, {"type", "1"}},
       {{"list", {{{"title", "解方程"}, {"subject", "数学"}}}}}, "解方程", {"作文搜索", "方程"}},
      {"search/index.html?kw=x", "/mbweb/search/list.json", {{"kw", "x"}, {"type", "0"}}, {{"list", Value::array()}},
       "没有找到“x”", {"搜索结果", "x"}},
      {"practice/index.html", "/mbweb/practice/quiz.json", Value::object(),
       {{"question", "1+1=?"}, {"choices", {"1", "2"}}, {"answer", 1}}, "1+1=?", {"练一练", ""}},
      {"store/index.html?type=1", "/mbweb/store/items.json", {{"type", "1"}}, {{"items", {{{"name", "改名卡"}, {"price", 50}}}}},
       "改名卡", {"商城", ""}},
      {"task/index.html", "/mbweb/task/list.json", Value::object(),
       {{"tasks", {{{"name", "回答问题"}, {"reward", 5}, {"done", true}}}}}, "已完成", {"每日任务", ""}},
      {"sysqa/index.html?qId=42&type=2", "/mbweb/sysqa/question.json", {{"qId", "42"}, {"type", "2"}},
       {{"title", "水的沸点"}, {"answer", "100 ℃"}}, "100 ℃", {"题库", ""}},
      {"zsd/index.html?grade=3", "/mbweb/zsd/points.json", {{"grade", "3"}}, {{"points", {{{"name", "比例"}}}}}, "比例",
       {"知识点", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.page);
    server.clearRecords();
    titles.clear();
    server.route("*", row.data, Reply::json(reply(row.value)));
    open(row.page, row.shows);
    const auto sent = server.requestsTo(row.data);
    ASSERT_EQ(sent.size(), 1u);
    for (const auto& [name, value] : row.sent.items()) EXPECT_EQ(sent[0].queryParam(name), value.get<std::string>());
    const Value title{{"show", true}, {"content", row.title}};
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !titles.empty() && titles.back() == title; }, kWaitSeconds))
        << (titles.empty() ? std::string("no title") : titles.back().dump());
    main->popViewControllerAnimated(false);
  }
}

TEST_F(BundledPages, AFailedRequestSaysSoAndALoginReloads) {
  server.route("*", "/mbweb/task/list.json",
               std::vector<Reply>{Reply::json(Value{{"result", {{"resultCode", {{"code", 3}, {"detail", "请先登录"}}}}}}),
                                  Reply::json(reply({{"tasks", {{{"name", "签到"}, {"reward", 1}, {"done", false}}}}}))});
  open("task/index.html", "加载失败：请先登录");
  eval("KxPublisher.fire('loginEvent', 'login', 1)");  // a cancelled login changes nothing
  eval("KxPublisher.fire('loginEvent', 'login', 0)");
  waitForText("签到");
  EXPECT_EQ(server.requestsTo("/mbweb/task/list.json").size(), 2u);
}

// The daily article holds the client's back button while a later part
// shows; the back button's call returns to the first part and lets go.
TEST_F(BundledPages, TheDailyArticleHoldsTheBackButtonPastItsFirstPart) {
  server.route("*", "/mbweb/daily/article.json",
               Reply::json(reply({{"title", "读书"}, {"parts", {"第一段", "第二段"}}})));
  const auto heard = [&](bool atEnd) {
    const Value expected{{"isPageEnd", atEnd}};
    return RunLoop::main().runUntil([&] { return !goBacks.empty() && goBacks.back() == expected; }, kWaitSeconds);
  };
  open("daily/index.html", "第一段");
  EXPECT_TRUE(heard(true));
  eval("document.querySelector('button.action').click()");
  waitForText("第二段");
  EXPECT_TRUE(heard(false));
  eval("backButtonCallback()");
  waitForText("第一段");
  EXPECT_TRUE(heard(true));
}

// The client's menu button opens the page's own menu; the store's switches
// the goods' tab.
TEST_F(BundledPages, TheMenuButtonOpensThePagesMenu) {
  server.route("*", "/mbweb/store/items.json", Reply::json(reply({{"items", Value::array()}})));
  open("store/index.html", "");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo("/mbweb/store/items.json").size() == 1; },
                                       kWaitSeconds));
  eval("bottomMenuCallback()");
  waitForText("道具");
  eval("document.querySelectorAll('.menu-item')[1].click()");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo("/mbweb/store/items.json").size() == 2; },
                                       kWaitSeconds));
  EXPECT_EQ(server.requestsTo("/mbweb/store/items.json")[1].queryParam("type"), "1");
  EXPECT_EQ(eval("document.getElementById('menu') === null"), "true");
}

// A knowledge point's card opens the client's search with the point's name
// among all questions, on the main navigation controller.
TEST_F(BundledPages, AKnowledgePointOpensTheSearchWithItsName) {
  ScreenTable::define<SearchScreen, BaseViewController>("SearchInputViewController");
  KXHybridViewController::setNavigation({[this] { return std::static_pointer_cast<UINavigationController>(main); },
                                         {}, {}, {}, {}});
  server.route("*", "/mbweb/zsd/points.json",
               Reply::json(reply({{"points", {{{"name", "分数的加减法"}}, {{"name", "比例"}, {"summary", "两个比"}}}}})));
  open("zsd/index.html", "比例");
  eval("document.querySelectorAll('.card')[1].querySelector('.meta').click()");
  const bool opened = RunLoop::main().runUntil(
      [&] { return std::dynamic_pointer_cast<SearchScreen>(main->topViewController()) != nullptr; }, kWaitSeconds);
  testing::settleMainQueue();
  KXHybridViewController::setNavigation({});
  ASSERT_TRUE(opened);
  const auto search = std::dynamic_pointer_cast<SearchScreen>(main->topViewController());
  EXPECT_EQ(search->inputArguments(), (Value{{"key_search_content", "比例"}, {"key_search_type", 0}}));
  EXPECT_EQ(main->viewControllers().size(), 3u);
}

}  // namespace
}  // namespace kelvo
