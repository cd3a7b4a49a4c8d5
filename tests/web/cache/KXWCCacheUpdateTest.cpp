/*
 * Drives the web cache's update path end to end, against a local fixture server and a cache root
 * in the sandbox. It covers the version controller's list updates and its initial zip install, the
 * single-package updater, the digest verifier, the file manager's start-up check and clearing, and
 * the package, entry and byte caps from the config. The fixture points the shared config center at
 * a fresh root, takes the shared database manager and a new controller, and sends digest failures
 * from both the controller and the file manager to one recording delegate. Asynchronous calls are
 * awaited by pumping the main run loop until their completion has stored an outcome. File and
 * database state are then read back directly.
 */
#include "web/cache/KXWCCacheVersionController.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Digest.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "support/FixtureServer.h"
#include "web/cache/KXWCCacheError.h"
#include "web/cache/KXWCCacheFileManager.h"
#include "web/cache/KXWCCacheUpdater.h"
#include "web/cache/KXWCCacheVerifier.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheConfig.h"
#include "web/cache/KXWebLocalCacheSource.h"
#include "web/cache/WebCacheSources.h"
#include "web/cache/KXWebLocalCacheSourceList.h"

namespace kelvo {
namespace {

using SourcePtr = std::shared_ptr<KXWebLocalCacheSource>;

// Builds the target address a package is installed under; the name is appended unchanged, so
// "css/b.css" gives a nested cache file (see cacheFile).
std::string pageURL(const std::string& name) { return "http://pages.example.test/" + name; }

using testing::makeSource;

// Hears digest failures from both the controller and the file manager.
class RecordingDelegate : public KXWCCacheVersionControllerDelegate, public KXWCCacheFileManagerDelegate {
 public:
  // Both callbacks go through add(), so failed() lists reports from either sender in one place.
  void cacheVersionControllerCacheSourceDidVerifyFail(KXWCCacheVersionController&, const SourcePtr& source) override {
    add(source);
  }
  void cacheFileManagerCacheSourceDidVerifyFail(KXWCCacheFileManager&, const SourcePtr& source) override {
    add(source);
  }
  // Copies under the lock and sorts, so callers compare against a fixed order however the worker
  // threads interleaved; the start-up test polls this from the main thread while reports may still
  // be arriving.
  std::vector<std::string> failed() {
    std::lock_guard lock(mutex);
    auto copy = failures;
    std::sort(copy.begin(), copy.end());
    return copy;
  }

 private:
  void add(const SourcePtr& source) {
    std::lock_guard lock(mutex);
    failures.push_back(source->targetURL().value_or("") + " v=" + source->version().value_or(""));
  }
  std::mutex mutex;
  std::vector<std::string> failures;
};

// Has no lock: the tests that use it read its fields right after startUpdate returns, so they rely
// on the delegate having been called before that return.
class RecordingUpdaterDelegate : public KXWCCacheUpdaterDelegate {
 public:
  void cacheUpdaterDidFinish(KXWCCacheUpdater&) override { ++finished; }
  void cacheUpdaterDidFail(KXWCCacheUpdater&, const Error& error) override { errors.push_back(error); }
  int finished = 0;
  std::vector<Error> errors;
};

// Writes a zip at `path` holding each (name, content); a name ending in
// "/" is a folder entry.
void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  // ASSERT_* inside a void helper only returns from this helper, so a caller goes on after a
  // failed write and fails later on the install outcome.
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const auto& [name, content] : entries) {
    // Each entry is deflated at the default level with no extra fields or comment; a folder entry
    // is written with its empty content.
    ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

class KXWCCacheUpdate : public ::testing::Test {
 protected:
  // The server must run before served() asks it for URLs, and the config source is set before the
  // database manager and controller are fetched; every path this file checks is built from root.
  void SetUp() override {
    ASSERT_TRUE(server.start().ok());
    // The cache files the tests inspect live under root + "/cache", one folder per host.
    root = Sandbox::tmpPath() + "/wc";
    auto config = std::make_shared<KXWebLocalCacheConfig>();
    config->setLocalCachePath(root);
    KXWCConfigCenter::shareCenter()->setConfigSource(config);
    database = KXWCDatabaseManager::shareManager();
    controller = KXWCCacheVersionController::create();
    delegate = std::make_shared<RecordingDelegate>();
    controller->setDelegate(delegate);
  }

  // Serves `body` at `path` and answers the package that fetches it.
  SourcePtr served(const std::string& path, const std::string& body, const std::string& version = "5") {
    server.route("GET", path, testing::Reply::text(body, "application/javascript"));
    return makeSource(server.url(path), pageURL(path.substr(1)), version, Digest::md5Hex(body));
  }

  // Runs an update and answers its outcome once it reached the main queue.
  std::pair<bool, std::optional<Error>> update(const KXWebLocalCacheSourceList& list) {
    // The completion runs on the main queue, so the main run loop is pumped on this thread until
    // it has stored an outcome, with a limit of 60; on time-out the EXPECT fails and (false,
    // nullopt) is answered so the remaining checks still run.
    std::optional<std::pair<bool, std::optional<Error>>> outcome;
    controller->updateIfNeed(list, [&](bool success, const std::optional<Error>& error) { outcome = {success, error}; });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return outcome.has_value(); }, 60));
    return outcome.value_or(std::make_pair(false, std::nullopt));
  }

  // Same waiting scheme as update(), for installing from a local zip instead of downloading.
  std::pair<bool, std::optional<Error>> loadInitial(const KXWebLocalCacheSourceList& list, const std::string& zip) {
    std::optional<std::pair<bool, std::optional<Error>>> outcome;
    controller->loadInitialCache(list, zip, [&](bool success, const std::optional<Error>& error) {
      outcome = {success, error};
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return outcome.has_value(); }, 60));
    return outcome.value_or(std::make_pair(false, std::nullopt));
  }

  std::string cacheFile(const std::string& name) { return root + "/cache/pages.example.test/" + name; }

  // Downloads run in parallel and reach the server in any order, so targets are sorted; each holds
  // the query the updater adds, e.g. "/b.js?v=5".
  std::vector<std::string> targets() {
    std::vector<std::string> out;
    for (const auto& request : server.requests()) out.push_back(request.target);
    std::sort(out.begin(), out.end());
    return out;
  }

  testing::FixtureServer server;
  std::string root;
  std::shared_ptr<KXWCDatabaseManager> database;
  std::shared_ptr<KXWCCacheVersionController> controller;
  std::shared_ptr<RecordingDelegate> delegate;
};

// Stored and listed version are both 3, so the same-version path runs: current's record matches,
// stale's record says "0" against a listed "5", and withQuery has no record at all.
TEST_F(KXWCCacheUpdate, SameVersionFetchesOnlyWhatIsMissingOrStale) {
  database->updateDatabaseVersion(3);
  auto current = served("/a.js", "var a = 1;");
  auto stale = served("/b.js", "var b = 2;");
  // The source address already has a query, so the updater appends "&v=5" instead of "?v=5"; the
  // route on the next line is set on the bare path, which the fixture server matches without the
  // query.
  auto withQuery = makeSource(server.url("/c.js?x=1"), pageURL("c.js"), "5", Digest::md5Hex(std::string("var c;")));
  server.route("GET", "/c.js", testing::Reply::text("var c;", "application/javascript"));
  ASSERT_TRUE(database->updateOrInsertCacheData(*current));
  // The record is written from a copy, so stale itself still lists version "5" and is fetched as
  // out of date.
  auto staleRecord = stale->copy();
  staleRecord->setVersion("0");
  ASSERT_TRUE(database->updateOrInsertCacheData(*staleRecord));

  KXWebLocalCacheSourceList list;
  list.setVersion(3);
  list.addSourceFromArray({current, stale, withQuery});
  auto [success, error] = update(list);

  EXPECT_TRUE(success);
  EXPECT_FALSE(error.has_value());
  EXPECT_EQ(targets(), (std::vector<std::string>{"/b.js?v=5", "/c.js?x=1&v=5"}));
  EXPECT_EQ(Files::readText(cacheFile("b.js")).value(), "var b = 2;");
  EXPECT_EQ(database->queryCacheData(pageURL("b.js"))->version(), "5");
  EXPECT_EQ(database->queryCacheData(pageURL("c.js"))->version(), "5");
  EXPECT_FALSE(Files::exists(cacheFile("a.js"))) << "a matching record is not fetched again";
}

TEST_F(KXWCCacheUpdate, NeverMoreThanTwoDownloadsAtOnce) {
  std::mutex mutex;
  std::condition_variable changed;
  int inFlight = 0;
  int mostAtOnce = 0;
  bool released = false;
  // Handlers run on server threads; each one counts itself in and then blocks until released (or
  // 15 seconds pass), so both download slots stay busy long enough for a third request to show up
  // if the limit were higher.
  server.routePrefix("GET", "/slow/", [&](const testing::RecordedRequest&) {
    std::unique_lock lock(mutex);
    mostAtOnce = std::max(mostAtOnce, ++inFlight);
    changed.notify_all();
    // wait_for with a predicate releases the mutex while it blocks, so the other handler and the
    // test thread can still take it.
    changed.wait_for(lock, std::chrono::seconds(15), [&] { return released; });
    --inFlight;
    return testing::Reply::text("slow", "application/javascript");
  });
  KXWebLocalCacheSourceList list;
  list.setVersion(1);
  for (int i = 0; i < 5; ++i) {
    const std::string name = "slow/" + std::to_string(i) + ".js";
    list.addSource(makeSource(server.url("/" + name), pageURL(name), "1", Digest::md5Hex(std::string("slow"))));
  }
  std::optional<bool> outcome;
  controller->updateIfNeed(list, [&](bool success, const std::optional<Error>&) { outcome = success; });
  {
    std::unique_lock lock(mutex);
    // Returns once two handlers are blocked at the same time, i.e. both slots are held.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(15), [&] { return inFlight == 2; }));
  }
  EXPECT_EQ(server.requests().size(), 2U) << "the third waits for a free slot";
  {
    std::lock_guard lock(mutex);
    // released is set under the lock and then announced, so no handler misses it between testing
    // its predicate and going back to sleep.
    released = true;
    changed.notify_all();
  }
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome.has_value(); }, 60));
  EXPECT_TRUE(*outcome);
  EXPECT_EQ(server.requests().size(), 5U);
  // A peak of exactly 2 over all five downloads shows the limit held the whole time, not only at
  // the moment sampled above.
  EXPECT_EQ(mostAtOnce, 2);
}

// List version 4 differs from the stored 3, so the index is emptied and every listed package is
// fetched, even a.js whose record matched; the unlisted old.js loses its record, and the 404 for
// gone.js makes the update incomplete although the version still moves to 4.
TEST_F(KXWCCacheUpdate, NewVersionEmptiesTheIndexAndFetchesEverything) {
  database->updateDatabaseVersion(3);
  auto kept = served("/a.js", "var a = 1;");
  ASSERT_TRUE(database->updateOrInsertCacheData(*kept));
  // Its "00" digest is never checked, because old.js is not listed and so is never fetched.
  ASSERT_TRUE(database->updateOrInsertCacheData(*makeSource("http://x/old.js", pageURL("old.js"), "1", "00")));
  server.route("GET", "/gone.js", testing::Reply::text("missing", "text/plain", 404));
  auto gone = makeSource(server.url("/gone.js"), pageURL("gone.js"), "5", "00");

  KXWebLocalCacheSourceList list;
  list.setVersion(4);
  list.addSourceFromArray({kept, gone});
  auto [success, error] = update(list);

  EXPECT_FALSE(success);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, KXWCCacheError::kUpdateIncomplete);
  EXPECT_EQ(error->description, "有文件更新失败!");
  EXPECT_EQ(database->queryCurrentDatabaseVersion(), 4);
  EXPECT_EQ(targets(), (std::vector<std::string>{"/a.js?v=5", "/gone.js?v=5"}));
  auto records = database->queryAllCacheData();
  ASSERT_EQ(records.size(), 1U) << "the unlisted and the failed package have no record";
  EXPECT_EQ(records[0]->targetURL(), pageURL("a.js"));
}

// Each row drives one KXWCCacheUpdater directly and reads the recorder right after startUpdate; no
// file and no record may remain after any of these failures.
TEST_F(KXWCCacheUpdate, DownloadFailuresWriteNothing) {
  server.route("GET", "/400.js", testing::Reply::text("bad request page", "text/html", 400));
  server.route("GET", "/404.js", testing::Reply::text("not found page", "text/html", 404));
  server.route("GET", "/500.js", testing::Reply::text("server error page", "text/html", 500));
  server.route("GET", "/empty.js", testing::Reply::text("", "application/javascript"));
  server.route("GET", "/closed.js", testing::Reply::closed());
  struct Row {
    const char* name;
    std::string path;
    std::string domain;
    long code;  // 0: any transport code
    std::string reason;
  };
  const std::vector<Row> rows = {
      // 400 fails like every error status: its page is never cached.
      {"400", "/400.js", KXWCCacheError::kDomain, 400, "HTTP 4** 错误。"},
      {"404", "/404.js", KXWCCacheError::kDomain, 404, "HTTP 4** 错误。"},
      {"500", "/500.js", KXWCCacheError::kDomain, 500, "HTTP 4** 错误。"},
      {"empty body", "/empty.js", KXWCCacheError::kDomain, -1, "下载的Data为空。"},
      {"connection closed", "/closed.js", "NSURLErrorDomain", 0, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string name = row.path.substr(1);
    auto updater = std::make_shared<KXWCCacheUpdater>(
        makeSource(server.url(row.path), pageURL(name), "5", Digest::md5Hex(std::string("bad request page"))));
    auto recorder = std::make_shared<RecordingUpdaterDelegate>();
    updater->setDelegate(recorder);
    updater->startUpdate();
    ASSERT_EQ(recorder->errors.size(), 1U);
    EXPECT_EQ(recorder->finished, 0);
    EXPECT_EQ(recorder->errors[0].domain, row.domain);
    if (row.code != 0) {
      EXPECT_EQ(recorder->errors[0].code, row.code);
    }
    if (!row.reason.empty()) {
      EXPECT_EQ(recorder->errors[0].description, row.reason);
    }
    EXPECT_FALSE(Files::exists(cacheFile(name)));
    EXPECT_EQ(database->queryCacheData(pageURL(name)), nullptr);
  }
}

// The digest is replaced after served(), so the download brings "var a = 1;" but fails
// verification.
TEST_F(KXWCCacheUpdate, WrongDigestRemovesTheFileAndKeepsARecordAtZero) {
  auto package = served("/a.js", "var a = 1;");
  package->setMd5(Digest::md5Hex(std::string("something else")));
  KXWebLocalCacheSourceList list;
  list.setVersion(2);
  list.addSource(package);
  auto [success, error] = update(list);

  EXPECT_FALSE(success);
  EXPECT_FALSE(Files::exists(cacheFile("a.js")));
  auto record = database->queryCacheData(pageURL("a.js"));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->version(), "0");
  // The failure is reported with the listed version "5", not the "0" stored afterwards.
  EXPECT_EQ(delegate->failed(), (std::vector<std::string>{pageURL("a.js") + " v=5"}));
}

// A target containing ".." must be refused at write time: the updater reports its write-failure
// description and writes neither a file nor a record.
TEST_F(KXWCCacheUpdate, TargetWalkingUpWritesNothingOutsideTheCache) {
  auto package = served("/evil.js", "evil");
  package->setTargetURL("http://pages.example.test/../../../evil.js");
  auto updater = std::make_shared<KXWCCacheUpdater>(package);
  auto recorder = std::make_shared<RecordingUpdaterDelegate>();
  updater->setDelegate(recorder);
  updater->startUpdate();

  ASSERT_EQ(recorder->errors.size(), 1U);
  EXPECT_EQ(recorder->errors[0].description, "文件写入失败！");
  // Resolved under root/cache, the three ".." climb past the host folder, cache and root to the
  // sandbox tmp folder; these checks cover that spot and the two folders on the way.
  EXPECT_FALSE(Files::exists(root + "/evil.js"));
  EXPECT_FALSE(Files::exists(Sandbox::tmpPath() + "/evil.js"));
  EXPECT_FALSE(Files::exists(root + "/cache/evil.js"));
  EXPECT_EQ(database->queryCacheData(package->targetURL().value()), nullptr);
}

// The verifier hashes the file at the given path and compares it with the package digest
// regardless of letter case; a file it cannot read fails the check instead of raising an error.
// The first two rows differ only in case.
TEST_F(KXWCCacheUpdate, VerifierComparesLetterCaseFreeAndFailsWhatItCannotRead) {
  const std::string path = Sandbox::tmpPath() + "/file.js";
  ASSERT_TRUE(Files::writeAtomically(path, std::string("abc")));
  struct Row {
    const char* name;
    std::string path;
    std::string md5;
    bool valid;
  };
  const std::vector<Row> rows = {
      {"lower case", path, "900150983cd24fb0d6963f7d28e17f72", true},
      {"upper case", path, "900150983CD24FB0D6963F7D28E17F72", true},
      {"other digest", path, "00000000000000000000000000000000", false},
      {"missing file", Sandbox::tmpPath() + "/missing.js", "d41d8cd98f00b204e9800998ecf8427e", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // syncVerify answers at once; only the digest and the path matter here, the addresses passed
    // to makeSource do not.
    EXPECT_EQ(KXWCCacheVerifier(makeSource("http://x/a.js", pageURL("a.js"), "1", row.md5), row.path).syncVerify(),
              row.valid);
  }
}

// Three records with versions 5, 7 and 8: good.js matches its file, bad.js has other content on
// disk, and missing.js has no file.
TEST_F(KXWCCacheUpdate, StartUpVerificationSendsFailedFilesBackToZero) {
  auto good = served("/good.js", "good");
  auto bad = served("/bad.js", "bad", "7");
  auto missing = served("/missing.js", "missing", "8");
  for (const auto& source : {good, bad, missing}) ASSERT_TRUE(database->updateOrInsertCacheData(*source));
  ASSERT_TRUE(Files::writeAtomically(cacheFile("good.js"), std::string("good")));
  ASSERT_TRUE(Files::writeAtomically(cacheFile("bad.js"), std::string("tampered")));

  auto fileManager = KXWCCacheFileManager::create();
  fileManager->setDelegate(delegate);
  // Verification runs in the background and reports through the delegate; polling failed() from
  // the main thread is why RecordingDelegate locks.
  fileManager->startVerifyAllCache();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return delegate->failed().size() == 2; }, 30));

  EXPECT_EQ(delegate->failed(), (std::vector<std::string>{pageURL("bad.js") + " v=7", pageURL("missing.js") + " v=8"}))
      << "the records as read, with their stored versions";
  // The mismatching file is deleted, and both failed records are set to "0" so a later update
  // fetches them again; the good record keeps "5".
  EXPECT_FALSE(Files::exists(cacheFile("bad.js")));
  EXPECT_TRUE(Files::exists(cacheFile("good.js")));
  EXPECT_EQ(database->queryCacheData(pageURL("good.js"))->version(), "5");
  EXPECT_EQ(database->queryCacheData(pageURL("bad.js"))->version(), "0");
  EXPECT_EQ(database->queryCacheData(pageURL("missing.js"))->version(), "0");
}

TEST_F(KXWCCacheUpdate, ClearingRemovesTheIndexFileAndEverythingInTheCacheFolder) {
  ASSERT_TRUE(Files::writeAtomically(cacheFile("a.js"), std::string("a")));
  ASSERT_TRUE(Files::writeAtomically(root + "/cache/top.html", std::string("top")));
  ASSERT_TRUE(Files::writeAtomically(root + "/db/wc.sqlite3", std::string("index")));
  // Deletes the database file and everything inside the cache folder, nested host folders and
  // top-level files alike.
  KXWCCacheFileManager::create()->clearAllCache();
  EXPECT_FALSE(Files::exists(root + "/db/wc.sqlite3"));
  // listNames succeeding shows that the cache folder itself remains, only emptied.
  auto left = Files::listNames(root + "/cache");
  ASSERT_TRUE(left);
  EXPECT_TRUE(left->empty());
}


// A fresh install from a zip: an old host folder and its record exist first, and the zip holds a
// folder entry and two files, one of them nested; the list gives version 9 and per-package
// versions 4 and 2.
TEST_F(KXWCCacheUpdate, InitialPackageReplacesTheCacheAndWritesTheRecords) {
  ASSERT_TRUE(Files::writeAtomically(root + "/cache/old.example.test/old.js", std::string("old")));
  ASSERT_TRUE(database->updateOrInsertCacheData(*makeSource("http://x/old.js", "http://old.example.test/old.js", "1", "00")));
  const std::string zip = Sandbox::tmpPath() + "/initial.zip";
  // The leading folder entry has to be accepted next to the file entries without failing the
  // extraction.
  writeZip(zip, {{"pages.example.test/", ""},
                 {"pages.example.test/a.js", "var a;"},
                 {"pages.example.test/css/b.css", "b {}"}});
  KXWebLocalCacheSourceList list;
  list.setVersion(9);
  list.addSource(makeSource("http://files.example.test/a.js", pageURL("a.js"), "4", Digest::md5Hex(std::string("var a;"))));
  list.addSource(makeSource("http://files.example.test/b.css", pageURL("css/b.css"), "2", Digest::md5Hex(std::string("b {}"))));

  auto [success, error] = loadInitial(list, zip);
  EXPECT_TRUE(success);
  EXPECT_FALSE(error.has_value());
  EXPECT_FALSE(Files::exists(root + "/cache/old.example.test"));
  EXPECT_EQ(Files::readText(cacheFile("a.js")).value(), "var a;");
  EXPECT_EQ(Files::readText(cacheFile("css/b.css")).value(), "b {}");
  EXPECT_EQ(database->queryCurrentDatabaseVersion(), 9);
  auto records = database->queryAllCacheData();
  ASSERT_EQ(records.size(), 2U) << "the old record went with the version";
  // The record's version comes from the list (2), since the zip carries only file contents.
  EXPECT_EQ(database->queryCacheData(pageURL("css/b.css"))->version(), "2");
}

// Two kinds of failure: a file that is not a zip fails at opening with code -1 and leaves the
// cache as it was; a zip whose entry escapes the cache or has an over-long name fails at
// extraction.
TEST_F(KXWCCacheUpdate, InitialPackageFailures) {
  ASSERT_TRUE(Files::writeAtomically(cacheFile("kept.js"), std::string("kept")));
  const std::string notZip = Sandbox::tmpPath() + "/not.zip";
  ASSERT_TRUE(Files::writeAtomically(notZip, std::string("not a zip at all")));
  KXWebLocalCacheSourceList list;
  list.setVersion(9);

  auto [opened, openError] = loadInitial(list, notZip);
  EXPECT_FALSE(opened);
  ASSERT_TRUE(openError.has_value());
  EXPECT_EQ(openError->code, -1);
  EXPECT_EQ(openError->description, "压缩文件打开失败！");
  EXPECT_TRUE(Files::exists(cacheFile("kept.js"))) << "an unreadable package leaves the cache alone";

  for (const std::string& bad : {std::string("../../escape.js"), std::string("pages.example.test/../../../escape.js"),
                                std::string("/tmp-escape.js"),
                                // Longer than any path or file name the file system takes.
                                "pages.example.test/" + std::string(4096, 'n'), "pages.example.test/" + std::string(256, 'n')}) {
    SCOPED_TRACE(bad.substr(0, 60));
    const std::string zip = Sandbox::tmpPath() + "/hostile.zip";
    (void)Files::remove(zip);
    writeZip(zip, {{bad, "escaped"}});
    auto [extracted, extractError] = loadInitial(list, zip);
    EXPECT_FALSE(extracted);
    ASSERT_TRUE(extractError.has_value());
    EXPECT_EQ(extractError->description, "初始压缩文件解压失败!");
  }
  // After all passes, none of the places the hostile names point at may exist.
  EXPECT_FALSE(Files::exists(Sandbox::tmpPath() + "/escape.js"));
  EXPECT_FALSE(Files::exists(root + "/escape.js"));
  EXPECT_FALSE(Files::exists("/tmp-escape.js"));
  EXPECT_EQ(database->queryCurrentDatabaseVersion(), 0) << "no version without a whole package";
}

TEST_F(KXWCCacheUpdate, AnInitialEntryOverItsSizeIsRefusedBeforeItIsInflated) {
  // Per-entry cap of 1024 bytes, while big.js inflates to 65536 bytes.
  KXWCConfigCenter::shareCenter()->configSource()->setMaxEntryBytes(1024);
  const std::string zip = Sandbox::tmpPath() + "/big.zip";
  // Compresses to a few bytes; inflated it would pass the cap.
  writeZip(zip, {{"pages.example.test/a.js", "var a;"}, {"pages.example.test/big.js", std::string(64 * 1024, ' ')}});
  KXWebLocalCacheSourceList list;
  list.setVersion(9);
  auto [success, error] = loadInitial(list, zip);
  EXPECT_FALSE(success);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->description, "初始压缩文件解压失败!");
  EXPECT_FALSE(Files::exists(cacheFile("big.js")));
  EXPECT_EQ(database->queryCurrentDatabaseVersion(), 0);
}

TEST_F(KXWCCacheUpdate, AListOverThePackageCapChangesNothing) {
  // Cap of two packages against a list of three: the update is refused with kOverLimit before any
  // download, and even though list version 4 differs from the stored 3, the index, the version and
  // a.js are all left as they were.
  KXWCConfigCenter::shareCenter()->configSource()->setMaxPackageCount(2);
  database->updateDatabaseVersion(3);
  auto installed = served("/a.js", "var a = 1;");
  ASSERT_TRUE(database->updateOrInsertCacheData(*installed));
  ASSERT_TRUE(Files::writeAtomically(cacheFile("a.js"), std::string("var a = 1;")));
  KXWebLocalCacheSourceList list;
  list.setVersion(4);
  list.addSourceFromArray({served("/b.js", "b"), served("/c.js", "c"), served("/d.js", "d")});

  auto [success, error] = update(list);
  EXPECT_FALSE(success);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, KXWCCacheError::kOverLimit);
  EXPECT_TRUE(targets().empty());
  EXPECT_EQ(database->queryCurrentDatabaseVersion(), 3);
  EXPECT_EQ(database->queryCacheData(pageURL("a.js"))->version(), "5");
  EXPECT_EQ(Files::readText(cacheFile("a.js")).value(), "var a = 1;");
}

TEST_F(KXWCCacheUpdate, AnUpdateOverTheSizeCapStopsKeepingWhatIsInstalled) {
  // Cap of 25 bytes: a.js already takes 10, and five more files of 10 bytes would make 60; only
  // one more fits (20), a second would reach 30. The update fails with kOverLimit, yet the
  // installed a.js survives.
  KXWCConfigCenter::shareCenter()->configSource()->setMaxCacheBytes(25);
  database->updateDatabaseVersion(3);
  auto installed = served("/a.js", "0123456789");
  ASSERT_TRUE(database->updateOrInsertCacheData(*installed));
  ASSERT_TRUE(Files::writeAtomically(cacheFile("a.js"), std::string("0123456789")));
  KXWebLocalCacheSourceList list;
  list.setVersion(3);
  list.addSourceFromArray({installed});
  for (const char* name : {"/b.js", "/c.js", "/d.js", "/e.js", "/f.js"}) list.addSource(served(name, "abcdefghij"));

  auto [success, error] = update(list);
  EXPECT_FALSE(success);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, KXWCCacheError::kOverLimit);
  EXPECT_EQ(Files::readText(cacheFile("a.js")).value(), "0123456789");
  EXPECT_EQ(database->queryCacheData(pageURL("a.js"))->version(), "5");
  std::uint64_t bytes = 0;
  const auto entries = Files::listRecursive(root + "/cache");
  ASSERT_TRUE(entries.ok());
  // Adds the sizes of files only; folders count as zero.
  for (const auto& entry : *entries) bytes += entry.isDirectory ? 0 : entry.size;
  EXPECT_LE(bytes, 25U);
  EXPECT_LT(server.requests().size(), 5U) << "the downloads stop once the cap is reached";
}

TEST_F(KXWCCacheUpdate, UnfinishedDownloadsAndFilesWithoutARecordGoWhenTheCacheOpens) {
  // A name in the shape of a half-written download: the final name followed by a ".tmp-" suffix.
  const std::string leftover = cacheFile("a.js.tmp-Ab12Cd");
  const std::string dropped = cacheFile("old/dropped.js");
  auto reopen = [&] {
    controller->removeLeftovers();
    // The work queue is serial: an update queued after the cleanup ends
    // after it.
    KXWebLocalCacheSourceList empty;
    // The list carries the stored version, so the update neither empties the index nor fetches
    // anything; it is only there to wait for the cleanup.
    empty.setVersion(database->queryCurrentDatabaseVersion());
    update(empty);
  };
  for (const std::string& path : {cacheFile("a.js"), leftover, dropped}) {
    ASSERT_TRUE(Files::writeAtomically(path, std::string("x")));
  }
  // Before any install finished only the half-written file is known waste.
  reopen();
  EXPECT_FALSE(Files::exists(leftover));
  EXPECT_TRUE(Files::exists(dropped));

  ASSERT_TRUE(Files::writeAtomically(leftover, std::string("x")));
  database->updateDatabaseVersion(3);
  ASSERT_TRUE(database->updateOrInsertCacheData(*makeSource("http://x/a.js", pageURL("a.js"), "1", "00")));
  // Now a record exists for a.js only: it stays, while the temporary file and the unrecorded
  // old/dropped.js are removed.
  reopen();
  EXPECT_TRUE(Files::exists(cacheFile("a.js")));
  EXPECT_FALSE(Files::exists(leftover));
  EXPECT_FALSE(Files::exists(dropped));
}

}  // namespace
}  // namespace kelvo
