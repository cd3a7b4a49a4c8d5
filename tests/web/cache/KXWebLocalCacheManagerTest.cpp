/*
 * Exercises the shared local web cache manager against a loopback fixture server, with a
 * configuration rooted in a temporary sandbox folder. The data source keeps every answer block it
 * is given, so each test decides when, and with what, the manager's update question or
 * initial-package question is answered. The delegate writes each callback into a list of short
 * strings that the tests compare whole. The tests cover callbacks waiting through one update, the
 * first-load wipe and initial package, address-to-path lookups, digest failures, who owns the data
 * source and delegate, and the application configuration's once-a-run first-load flag.
 */
#include "web/cache/KXWebLocalCacheManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/manager/TipsEventManager.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "support/FixtureServer.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheConfig.h"
#include "web/cache/KXWebLocalCacheDataSource.h"
#include "web/cache/KXWebLocalCacheDelegate.h"
#include "web/cache/KXWebLocalCacheSource.h"
#include "web/cache/WebCacheSources.h"
#include "web/cache/KXWebLocalCacheSourceList.h"
#include "web/cache/MyWebCacheConfig.h"

namespace kelvo {
namespace {
namespace kx_web_local_cache_manager_test {

using SourcePtr = std::shared_ptr<KXWebLocalCacheSource>;

using testing::makeSource;

// Keeps each question's answer block so the test answers when it likes.
class HeldDataSource : public KXWebLocalCacheDataSource {
 public:
  // Counts each update question and parks its answer block; the tests later take the block out and
  // call it, with true and a list, or with false and nothing.
  bool webLocalCacheManagerShouldRequestCache(KXWebLocalCacheManager&, RequestResultBlock result) override {
    ++requests;
    pendingRequest = std::move(result);
    return true;
  }
  // Same as the update question, for the initial package: the stored block is later called with a
  // list and a package path.
  bool webLocalCacheManagerShouldLoadInitialCache(KXWebLocalCacheManager&, InitialResultBlock result) override {
    ++initialRequests;
    pendingInitial = std::move(result);
    return true;
  }
  // Counters the tests read to prove a question was asked only once, or not at all.
  int requests = 0;
  int initialRequests = 0;
  // Blocks are taken out with std::exchange, which leaves nullptr behind, so no answer can be
  // given twice from the same stored block.
  RequestResultBlock pendingRequest;
  InitialResultBlock pendingInitial;
};

// Turns each delegate callback into text such as "success", "fail -333" or "verify <target> on
// main", so one vector comparison checks both the order and the content.
class RecordingDelegate : public KXWebLocalCacheDelegate {
 public:
  void webLocalCacheManagerDidUpdateSuccess(KXWebLocalCacheManager&) override { events.push_back("success"); }
  void webLocalCacheManagerDidUpdateFail(KXWebLocalCacheManager&, const Error& error) override {
    events.push_back("fail " + std::to_string(error.code));
  }
  void webLocalCacheManagerCacheSourceDidVerifyFail(KXWebLocalCacheManager&, const SourcePtr& source) override {
    // value_or("") keeps a record without a target from throwing; the thread check lets the digest
    // test assert that the callback arrives on the main thread.
    events.push_back("verify " + source->targetURL().value_or("") + (isMainThread() ? " on main" : " off main"));
  }
  std::vector<std::string> events;
};

// Fixture shared by the manager tests; because the manager is a shared instance, SetUp attaches
// this test's data source and delegate to it anew each time.
class KXWebLocalCacheFacade : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a running server the URLs built by served() would reach nothing, so the test stops
    // here.
    ASSERT_TRUE(server.start().ok());
    // Files land under root: downloads in root/cache/<host>/<path> and the index in root/db, as
    // the tests below read them.
    root = Sandbox::tmpPath() + "/wc";
    config = std::make_shared<KXWebLocalCacheConfig>();
    config->setLocalCachePath(root);
    manager = KXWebLocalCacheManager::shareManager();
    manager->setDataSource(dataSource);
    manager->setDelegate(delegate);
  }

  // Builds a package list with the given version number and sources, in the order given.
  std::shared_ptr<KXWebLocalCacheSourceList> listOf(std::int64_t version, std::vector<SourcePtr> sources) {
    auto list = std::make_shared<KXWebLocalCacheSourceList>();
    list->setVersion(version);
    list->addSourceFromArray(sources);
    return list;
  }

  // Registers a GET route for the body and returns a record that downloads it from the fixture
  // server and installs it at pages.example.test/<name> with version "5"; served("a.js", "var a;",
  // md5) ends up as root/cache/pages.example.test/a.js.
  SourcePtr served(const std::string& name, const std::string& body, const std::string& md5) {
    server.route("GET", "/" + name, testing::Reply::text(body, "application/javascript"));
    return makeSource(server.url("/" + name), "http://pages.example.test/" + name, "5", md5);
  }

  testing::FixtureServer server;
  std::string root;
  std::shared_ptr<KXWebLocalCacheConfig> config;
  std::shared_ptr<KXWebLocalCacheManager> manager;
  std::shared_ptr<HeldDataSource> dataSource = std::make_shared<HeldDataSource>();
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// Two callbacks registered while one update check is running both fire after that single check, in
// order, and the delegate hears a single success.
TEST_F(KXWebLocalCacheFacade, EveryScreenWaitingThroughOneUpdateLoadsOnce) {
  manager->loadConfig(config);
  // Before any check has run, the manager reports the load as finished.
  EXPECT_TRUE(manager->loadFinished());
  std::vector<std::string> loaded;
  manager->verifyIsLoadFinished([&] { loaded.push_back("first screen"); });
  // The first wait starts an update check, and the manager stays unfinished until that check is
  // answered.
  EXPECT_FALSE(manager->loadFinished());
  manager->verifyIsLoadFinished([&] { loaded.push_back("second screen"); });
  EXPECT_EQ(dataSource->requests, 1) << "a running check is not started again";
  EXPECT_TRUE(loaded.empty());

  auto answer = std::exchange(dataSource->pendingRequest, nullptr);
  // Version 1 list with a.js, whose md5 is computed from its own body, so the download passes
  // verification.
  answer(true, listOf(1, {served("a.js", "var a;", Digest::md5Hex(std::string("var a;")))}));
  // Runs the main loop for up to 60 seconds until both callbacks have run.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return loaded.size() == 2; }, 60));
  // Runs the loop a further 0.2 seconds, so a duplicate callback or a late delegate event would
  // show up in the checks below.
  RunLoop::main().runUntil([] { return false; }, 0.2);

  EXPECT_EQ(loaded, (std::vector<std::string>{"first screen", "second screen"}));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"success"}));
  EXPECT_TRUE(manager->loadFinished());
  EXPECT_EQ(Files::readText(root + "/cache/pages.example.test/a.js").value(), "var a;");

  // A refused update fires the next screen's callback without downloading.
  manager->verifyIsLoadFinished([&] { loaded.push_back("third screen"); });
  // Answering false with no list ends the check straight away.
  std::exchange(dataSource->pendingRequest, nullptr)(false, nullptr);
  // The callback has already run inside the answer call, with no run-loop turn in between.
  EXPECT_EQ(loaded.back(), "third screen");
  // Each wait made after a finished check asks the data source again, so this count is now 2.
  EXPECT_EQ(dataSource->requests, 2);
}

// With firstLoad set, loadConfig wipes the cached files, asks for the initial package instead of
// an update, and stays unfinished until that package is answered.
TEST_F(KXWebLocalCacheFacade, FirstLoadClearsTheCacheAndInstallsTheInitialPackage) {
  ASSERT_TRUE(Files::writeAtomically(root + "/cache/old.example.test/old.js", std::string("old")));
  // Leaves a stale index file where the database lives, beside the stale cached host folder.
  ASSERT_TRUE(Files::writeAtomically(root + "/db/wc.sqlite3", std::string("an old index")));
  config->setFirstLoad(true);
  manager->loadConfig(config);
  // Unlike a normal load, the first load is unfinished as soon as loadConfig returns.
  EXPECT_FALSE(manager->loadFinished());
  // The old host folder is already gone when loadConfig returns.
  EXPECT_FALSE(Files::exists(root + "/cache/old.example.test"));
  EXPECT_EQ(dataSource->initialRequests, 1);

  bool loaded = false;
  manager->verifyIsLoadFinished([&] { loaded = true; });
  // A wait registered during the initial load is queued without starting an update question.
  EXPECT_EQ(dataSource->requests, 0) << "no update check while the package loads";
  // A package that cannot be opened still ends the loading state.
  std::exchange(dataSource->pendingInitial, nullptr)(listOf(3, {}), Sandbox::tmpPath() + "/absent.zip");
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return loaded; }, 60));
  // The package path names a zip that does not exist, so the delegate hears fail -1, yet the
  // waiting callback still runs.
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"fail -1"}));
  EXPECT_TRUE(manager->loadFinished());
}

// With no data source, the first load still empties the cache folder, and there is nothing left to
// wait for.
TEST_F(KXWebLocalCacheFacade, WithoutDataSourceFirstLoadLeavesAnEmptyCacheAndCallbacksFireAtOnce) {
  manager->setDataSource(nullptr);
  ASSERT_TRUE(Files::writeAtomically(root + "/cache/old.example.test/old.js", std::string("old")));
  config->setFirstLoad(true);
  manager->loadConfig(config);
  EXPECT_TRUE(manager->loadFinished());
  // The cache folder exists but holds no names, which is different from the folder having been
  // removed.
  auto left = Files::listNames(root + "/cache");
  ASSERT_TRUE(left);
  EXPECT_TRUE(left->empty());
  bool loaded = false;
  manager->verifyIsLoadFinished([&] { loaded = true; });
  // The callback has run synchronously inside verifyIsLoadFinished.
  EXPECT_TRUE(loaded);
}

// Records go straight into the index through the database manager, which loadConfig has opened
// under this test's root.
TEST_F(KXWebLocalCacheFacade, CachePathOfAnAddress) {
  manager->loadConfig(config);
  auto database = KXWCDatabaseManager::shareManager();
  // Record at version "3" for p/index.html; the next record is identical except that its version
  // is "0".
  ASSERT_TRUE(database->updateOrInsertCacheData(
      *makeSource("http://files.example.test/index.html", "http://pages.example.test/p/index.html", "3", "00")));
  ASSERT_TRUE(database->updateOrInsertCacheData(
      *makeSource("http://files.example.test/zero.js", "http://pages.example.test/zero.js", "0", "00")));
  struct Row {
    const char* name;
    std::string url;
    std::optional<std::string> expected;
  };
  // A lookup matches the record's target text: a query and a fragment are ignored for the match
  // but added to the answer, an address without a scheme is read as http, and https misses.
  const std::vector<Row> rows = {
      {"query and fragment kept", "http://pages.example.test/p/index.html?id=3#top",
       "pages.example.test/p/index.html?id=3#top"},
      {"fragment only", "http://pages.example.test/p/index.html#top", "pages.example.test/p/index.html#top"},
      {"no scheme is http", "pages.example.test/p/index.html", "pages.example.test/p/index.html"},
      // The key is the exact text: another scheme is another record.
      {"https has no record", "https://pages.example.test/p/index.html", std::nullopt},
      {"record at 0 is never served", "http://pages.example.test/zero.js", std::nullopt},
      {"no record", "http://pages.example.test/other.html", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The answer is an optional path relative to the cache, and nullopt when nothing is served for
    // that address.
    EXPECT_EQ(manager->cachePathOfURLString(row.url), row.expected);
  }
}

// The md5 "0000" does not match the body, so the delegate hears the verify failure first and then
// fail -333.
TEST_F(KXWebLocalCacheFacade, DigestFailureReachesTheDelegateOnTheMainQueue) {
  manager->loadConfig(config);
  bool loaded = false;
  manager->verifyIsLoadFinished([&] { loaded = true; });
  std::exchange(dataSource->pendingRequest, nullptr)(true, listOf(1, {served("a.js", "var a;", "0000")}));
  // Waits for both the callback and the two events, because they are not delivered at the same
  // moment.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return loaded && delegate->events.size() == 2; }, 60));
  EXPECT_EQ(delegate->events,
            (std::vector<std::string>{"verify http://pages.example.test/a.js on main", "fail -333"}));
}

// Dropping the test's own pointers shows which of the two the manager still keeps alive.
TEST_F(KXWebLocalCacheFacade, HoldsItsDataSourceStronglyAndItsDelegateWeakly) {
  std::weak_ptr<HeldDataSource> weakSource = dataSource;
  std::weak_ptr<RecordingDelegate> weakDelegate = delegate;
  dataSource.reset();
  delegate.reset();
  // The manager keeps the data source alive, while the delegate expires and delegate() then
  // answers nullptr.
  EXPECT_FALSE(weakSource.expired());
  EXPECT_TRUE(weakDelegate.expired());
  EXPECT_EQ(manager->delegate(), nullptr);
}

// The application's configuration asks for the initial package at most
// once a run, until a first load has completed: only then is tips event 16
// recorded, and from then on every answer is false.
TEST(MyWebCacheConfigFirstLoad, IsTrueOnceARunUntilAFirstLoadCompletes) {
  // The tips event must be absent at the start, which relies on the state reset run before each
  // test.
  auto tips = TipsEventManager::sharedManager();
  ASSERT_FALSE(tips->existsTipsEvent(TipsEventManager::kWebCacheConfigFirstLoad));
  MyWebCacheConfig config;
  // The first ask in a run answers true without recording the tips event.
  EXPECT_TRUE(config.firstLoad());
  EXPECT_FALSE(tips->existsTipsEvent(TipsEventManager::kWebCacheConfigFirstLoad));
  // A second ask in the same run answers false, even though no load has completed yet.
  EXPECT_FALSE(config.firstLoad());
  // Completing the load records the tips event, and after that even a fresh configuration answers
  // false.
  config.firstLoadDidComplete();
  EXPECT_TRUE(tips->existsTipsEvent(TipsEventManager::kWebCacheConfigFirstLoad));
  EXPECT_FALSE(MyWebCacheConfig().firstLoad());
  // The mark reaches its file a moment later.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return !tips->saving(); }, 10));
}

}  // namespace kx_web_local_cache_manager_test
}  // namespace
}  // namespace kelvo
