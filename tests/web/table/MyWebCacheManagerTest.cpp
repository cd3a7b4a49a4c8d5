#include "web/table/MyWebCacheManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/manager/TipsEventManager.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/sqlite/KXSQLite.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIApplication.h"
#include "support/FixtureServer.h"
#include "support/TestSandbox.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheConfig.h"
#include "web/cache/KXWebLocalCacheManager.h"
#include "web/cache/KXWebLocalCacheSource.h"
#include "web/cache/KXWebLocalCacheSourceList.h"
#include "web/cache/MyWebCacheConfig.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

Value reply(const Value& value) { return Value{{"result", {{"resultCode", {{"code", 0}}}, {"value", value}}}}; }

class MyWebCacheManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bundleRoot = Sandbox::tmpPath() + "/table-bundle";
    tablePath = Sandbox::tmpPath() + "/table-cache/vjv";
    ASSERT_TRUE(Files::createDirectory(bundleRoot).ok());
    writeBundledTable(reply({{"vjv", "12"},
                     {"pages",
                      {{{"key", "DAILY"}, {"url", "http://p/old.html"}, {"cache", false}},
                       {{"key", "SHOP"}, {"url", "http://p/shop.html"}, {"cache", true}},
                       {{"key", "DAILY"}, {"url", "http://p/daily.html"}, {"cache", true}}}}}));
    bundle = std::make_shared<Bundle>(bundleRoot);
  }
  // The table's saves, due at the end of the turn, run with the test.
  void TearDown() override {
    ServerConfig::shared()->setSiteURL(std::nullopt);
    testing::settleMainQueue(0);
  }

  void writeBundledTable(const Value& table) {
    ASSERT_TRUE(Files::writeAtomically(bundleRoot + "/vjv.json", table.dump()).ok());
  }

  std::string bundleRoot;
  std::string tablePath;
  std::shared_ptr<Bundle> bundle;
};

TEST_F(MyWebCacheManagerTest, FillsFromTheBundleWhenNothingIsSaved) {
  auto manager = MyWebCacheManager::create(bundle, tablePath);
  EXPECT_TRUE(manager->isPageUsingCache(WebCacheDailyPaperPageKey));
  EXPECT_EQ(manager->pageURLForKey(WebCacheDailyPaperPageKey), "http://p/daily.html");
  EXPECT_TRUE(manager->isPageUsingCache(WebCacheShopPageKey));
  EXPECT_FALSE(manager->isPageUsingCache(WebCacheIQPageKey));
  EXPECT_EQ(manager->pageURLForKey(WebCacheIQPageKey), std::nullopt);
  EXPECT_EQ(manager->vjvVersion(), Value("12"));
}

TEST_F(MyWebCacheManagerTest, SavesAsABinaryListAtBackgroundAndReloadsIt) {
  auto manager = MyWebCacheManager::create(bundle, tablePath);
  manager->observeApplication();
  KXWebLocalCacheManager& facade = *KXWebLocalCacheManager::shareManager();
  manager->webLocalCacheManagerDidUpdateFail(facade, Error{});
  NotificationCenter::defaultCenter()->post(UIApplicationDidEnterBackgroundNotification);

  auto bytes = Files::read(tablePath);
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(std::string(bytes.value().begin(), bytes.value().begin() + 6), "bplist");

  // A different bundled table shows that the saved table, not the bundle's, is read.
  writeBundledTable(reply({{"vjv", "99"}, {"pages", Value::array()}}));
  auto reloaded = MyWebCacheManager::create(bundle, tablePath);
  EXPECT_EQ(reloaded->pageURLForKey(WebCacheDailyPaperPageKey), "http://p/daily.html");
  EXPECT_TRUE(reloaded->isPageUsingCache(WebCacheShopPageKey));
  EXPECT_EQ(reloaded->vjvVersion(), Value(0));
}

TEST_F(MyWebCacheManagerTest, ACorruptSavedTableFallsBackToTheBundledTable) {
  for (const std::string& damaged : {std::string("not a list"), std::string("bplist00\x01\x02", 10)}) {
    ASSERT_TRUE(Files::createDirectory(Sandbox::tmpPath() + "/table-cache").ok());
    ASSERT_TRUE(Files::writeAtomically(tablePath, damaged).ok());
    auto manager = MyWebCacheManager::create(bundle, tablePath);
    EXPECT_EQ(manager->pageURLForKey(WebCacheDailyPaperPageKey), "http://p/daily.html");
    EXPECT_EQ(manager->vjvVersion(), Value("12"));
  }
}

TEST_F(MyWebCacheManagerTest, AnUnreadableBundleListEndsTheInitialLoadAsAFailure) {
  ASSERT_TRUE(Files::writeAtomically(bundleRoot + "/WebCacheVersion.json", std::string("{\"result\":")).ok());
  auto manager = MyWebCacheManager::create(bundle, tablePath);
  auto facade = KXWebLocalCacheManager::shareManager();
  facade->setDataSource(manager);
  facade->setDelegate(manager);
  auto config = std::make_shared<KXWebLocalCacheConfig>();
  config->setLocalCachePath(Sandbox::tmpPath() + "/table-wc");
  config->setFirstLoad(true);
  facade->loadConfig(config);
  int loaded = 0;
  facade->verifyIsLoadFinished([&] { ++loaded; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return loaded > 0; }, 30));
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(manager->vjvVersion(), Value(0));
  facade->setDataSource(nullptr);
}

class MyWebCacheManagerDecision : public MyWebCacheManagerTest {
 protected:
  void SetUp() override {
    MyWebCacheManagerTest::SetUp();
    ASSERT_TRUE(server.start().ok());
    ServerConfig::shared()->setSiteURL(server.baseUrl());
  }
  testing::FixtureServer server;
};

TEST_F(MyWebCacheManagerDecision, TheBundledText12EqualsTheServerVersion12) {
  server.route("GET", "/mbweb/vjv.jsp",
               testing::Reply::json(reply({{"vjv", "12"},
                                           {"pages", {{{"key", "IQ"}, {"url", "http://p/iq.html"}, {"cache", true}}}}})));
  auto manager = MyWebCacheManager::create(bundle, tablePath);
  std::optional<bool> answer;
  manager->webLocalCacheManagerShouldRequestCache(*KXWebLocalCacheManager::shareManager(),
                                                  [&](bool update, auto) { answer = update; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }, 30));
  EXPECT_FALSE(*answer);
  EXPECT_TRUE(manager->isPageUsingCache(WebCacheIQPageKey));
  EXPECT_TRUE(server.requestsTo("/mbweb/version.jsp").empty());
}

TEST_F(MyWebCacheManagerDecision, ANewVersionFetchesTheListAndIsMadeCurrentOnSuccess) {
  server.route("GET", "/mbweb/vjv.jsp",
               testing::Reply::json(reply({{"vjv", "13"}, {"versionLink", server.url("/list.json")}})));
  server.route("GET", "/list.json",
               testing::Reply::json(reply(
                   {{"v", "4"}, {"files", {{{"src", "http://h/a.js"}, {"v", "1"}, {"md5", "aa"}}}}})));
  auto manager = MyWebCacheManager::create(bundle, tablePath);
  std::shared_ptr<KXWebLocalCacheSourceList> list;
  bool answered = false;
  auto facade = KXWebLocalCacheManager::shareManager();
  manager->webLocalCacheManagerShouldRequestCache(*facade, [&](bool update, auto given) {
    answered = true;
    if (update) list = given;
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answered; }, 30));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->version(), 4);
  EXPECT_EQ(list->count(), 1u);
  EXPECT_EQ(manager->forceVjvVersion(), 13);
  EXPECT_EQ(manager->vjvVersion(), Value("12"));
  manager->webLocalCacheManagerDidUpdateSuccess(*facade);
  EXPECT_EQ(manager->vjvVersion(), Value(13));
}

// The whole road of a file whose digest is wrong, from the server's list to
// the table: the file is not kept, its record stays at "0", the table's
// version goes back to 0 and the analytics hear which file and version.
TEST_F(MyWebCacheManagerDecision, AWrongDigestSendsTheTableBackToZeroAndNamesTheFile) {
  server.route("GET", "/mbweb/vjv.jsp", testing::Reply::json(reply({{"vjv", "13"}})));
  server.route("GET", "/mbweb/version.jsp",
               testing::Reply::json(reply({{"v", "3"},
                                           {"files",
                                            {{{"src", server.url("/a.js?x=1")},
                                              {"target", "http://p/a.js"},
                                              {"v", "5"},
                                              {"md5", "00000000000000000000000000000000"}}}}})));
  server.route("GET", "/a.js", testing::Reply::text("var a = 1;", "application/javascript"));
  auto manager = MyWebCacheManager::create(bundle, tablePath);
  auto facade = KXWebLocalCacheManager::shareManager();
  facade->setDataSource(manager);
  facade->setDelegate(manager);
  auto config = std::make_shared<KXWebLocalCacheConfig>();
  config->setLocalCachePath(Sandbox::tmpPath() + "/digest-wc");
  facade->loadConfig(config);
  const auto before = KXUMSAgent::getInstance()->events().size();

  bool loaded = false;
  facade->verifyIsLoadFinished([&] { loaded = true; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return loaded; }, 30));
  // The digest failure reaches the table through the main queue.
  RunLoop::main().runUntil([&] { return KXUMSAgent::getInstance()->events().size() > before; }, 30);
  facade->setDataSource(nullptr);

  ASSERT_EQ(server.requestsTo("/a.js").size(), 1u);
  EXPECT_EQ(server.requestsTo("/a.js")[0].queryParam("v"), "5");
  EXPECT_FALSE(Files::exists(KXWCConfigCenter::shareCenter()->cachePath() + "/p/a.js"));
  auto record = KXWCDatabaseManager::shareManager()->queryCacheData("http://p/a.js");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->version(), "0");
  EXPECT_EQ(facade->cachePathOfURLString("http://p/a.js"), std::nullopt);
  EXPECT_EQ(manager->vjvVersion(), Value(0));
  const auto& events = KXUMSAgent::getInstance()->events();
  ASSERT_EQ(events.size(), before + 1);
  EXPECT_EQ(events.back().eventId, "5201");
  EXPECT_EQ(events.back().label, "url=" + server.url("/a.js?x=1") + " v=5");
}

// The first install of the bundled package, across starts of the
// application. Each start is a process of its own (a death-test child of
// this one), sharing this test's sandbox; this process only reads the index
// between them, as the next start's open would find it.
class WebCacheFirstInstall : public ::testing::Test {
 protected:
  static constexpr const char* kSharedSandbox = "KELVO_TEST_FIRST_INSTALL_SANDBOX";
  static constexpr int kEndedInsideTheInstall = 3;

  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A child takes the sandbox of the process that started it.
    if (!std::getenv(kSharedSandbox)) setenv(kSharedSandbox, Sandbox::root().c_str(), 1);
    Sandbox::setRoot(std::getenv(kSharedSandbox));
  }

  // Ends a child: its own test sandbox goes, the shared one stays.
  [[noreturn]] static void endStart(int code) {
    if (testing::sandboxRoot() != Sandbox::root()) {
      std::error_code ignored;
      std::filesystem::remove_all(testing::sandboxRoot(), ignored);
    }
    std::_Exit(code);
  }

  // One launch's start of the web cache, as the application delegate makes
  // it; ends the process with 0 when the cache is loaded and `expectInstall`
  // held (the bundled package installed, tips event 16 recorded only then),
  // else with a code naming what went wrong.
  [[noreturn]] static void start(bool expectInstall, std::optional<std::size_t> endAfterRecords = std::nullopt) {
    if (endAfterRecords) {
      KXWCDatabaseManager::setInstallProgressForTesting([n = *endAfterRecords](std::size_t written) {
        if (written == n) endStart(kEndedInsideTheInstall);
      });
    }
    auto tips = TipsEventManager::sharedManager();
    const bool recordedBefore = tips->existsTipsEvent(TipsEventManager::kWebCacheConfigFirstLoad);
    auto policy = MyWebCacheManager::create(Bundle::mainBundle(), MyWebCacheConfig().localCachePath() + "/vjv");
    auto cache = KXWebLocalCacheManager::shareManager();
    cache->setDataSource(policy);
    cache->setDelegate(policy);
    cache->loadConfig(std::make_shared<MyWebCacheConfig>());
    const bool installing = !cache->loadFinished();
    if (!RunLoop::main().runUntil([&] { return cache->loadFinished(); }, 60)) endStart(10);
    if (installing != expectInstall) endStart(11);
    if (recordedBefore == expectInstall) endStart(12);
    if (!tips->existsTipsEvent(TipsEventManager::kWebCacheConfigFirstLoad)) endStart(13);
    // The mark reaches its file a moment later; the next start reads it.
    if (!RunLoop::main().runUntil([&] { return !tips->saving(); }, 10)) endStart(14);
    endStart(0);
  }

  static std::string databasePath() { return MyWebCacheConfig().localCachePath() + "/db/wc.sqlite3"; }
  // The records of the index as an open finds it (a journal left by a
  // process that ended inside a transaction rolled back), read from a copy
  // so that the next start finds the files as they were left: the target
  // addresses, sorted.
  static std::vector<std::string> indexedTargets() {
    const std::string copy = Sandbox::tmpPath() + "/index-copy.sqlite3";
    for (const char* suffix : {"", "-journal"}) {
      (void)Files::remove(copy + suffix);
      if (Files::exists(databasePath() + suffix)) {
        EXPECT_TRUE(Files::writeAtomically(copy + suffix, Files::read(databasePath() + suffix).value()).ok());
      }
    }
    KXSQLite index(copy);
    EXPECT_TRUE(index.open());
    std::vector<std::string> targets;
    if (!index.isTableExisted("cacheDataTable")) return targets;
    auto rows = index.selectExec("select targetUrl from cacheDataTable order by targetUrl", Value::array());
    EXPECT_TRUE(rows.has_value());
    for (const auto& row : rows.value_or(Value::array())) targets.push_back(row[0].get<std::string>());
    return targets;
  }
  static std::vector<std::string> bundledTargets() {
    auto text = Files::readText(Bundle::mainBundle()->pathForResource("WebCacheVersion", "json"));
    std::vector<std::string> targets;
    const Value list = Value::parse(text.value());
    for (const auto& file : list["result"]["value"]["files"]) targets.push_back(file["src"].get<std::string>());
    std::sort(targets.begin(), targets.end());
    return targets;
  }
};

TEST_F(WebCacheFirstInstall, AStartEndedInsideTheInstallLeavesItWholeToTheNextStart) {
  const auto bundled = bundledTargets();
  ASSERT_GT(bundled.size(), 3u);
  // Ended after three records: nothing of the package is in the index, and
  // the install is not marked as done.
  EXPECT_EXIT(start(true, 3), ::testing::ExitedWithCode(kEndedInsideTheInstall), "");
  EXPECT_TRUE(indexedTargets().empty());
  // The next start installs the whole package and only then records the
  // event; the one after it installs nothing again.
  EXPECT_EXIT(start(true), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(indexedTargets(), bundled);
  EXPECT_EXIT(start(false), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(indexedTargets(), bundled);
}

}  // namespace
}  // namespace kelvo
