/*
 * Tests the database manager, which keeps one record per target address plus a single index
 * version, and reads the SQLite file through a separate raw connection to see exactly what was
 * written. Records are keyed by the MD5 of the exact target text, writes with the same target
 * replace the row, a version update empties the record table, and rows holding a null or non-text
 * value are deleted when read. The last two tests cover the manager's own queue: a call made from
 * inside it throws, and callers on several threads each see their own writes.
 */
#include "web/cache/KXWCDatabaseManager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Sandbox.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWebLocalCacheConfig.h"
#include "web/cache/KXWebLocalCacheSource.h"

namespace kelvo {
namespace {
namespace kx_wc_database_manager_test {

constexpr const char* kTargetA = "http://pages.example.test/a.js";
constexpr const char* kKeyA = "971283bf1953b97c8e506dedb7cfda55";  // MD5 of kTargetA

// The default digest is never compared with any file content in these tests.
KXWebLocalCacheSource makeSource(const std::string& source, const std::string& target, const std::string& version,
                                 const std::string& md5 = "0123456789abcdef0123456789abcdef") {
  KXWebLocalCacheSource package;
  package.setSourceURL(source);
  package.setTargetURL(target);
  package.setVersion(version);
  package.setMd5(md5);
  return package;
}

// The manager on a cache root in the sandbox, and the raw file beside it.
class KXWCDatabase : public ::testing::Test {
 protected:
  // databaseFile() repeats the layout the center derives from this root (root + "/db/wc.sqlite3").
  void SetUp() override {
    auto config = std::make_shared<KXWebLocalCacheConfig>();
    config->setLocalCachePath(Sandbox::tmpPath() + "/wc");
    KXWCConfigCenter::shareCenter()->setConfigSource(config);
    manager = KXWCDatabaseManager::shareManager();
  }

  // Runs `sql` on the file through a connection of its own and answers its
  // rows, each column as text ("NULL" for a null).
  static std::vector<std::vector<std::string>> rawRows(const std::string& sql) {
    // Opens a connection of its own on each call, so reads see what the manager committed and
    // updates written here bypass the manager; callers that run updates ignore the empty result.
    sqlite3* db = nullptr;
    std::vector<std::vector<std::string>> rows;
    EXPECT_EQ(sqlite3_open(databaseFile().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // If preparing failed, the EXPECT above has already failed and statement is null, so the loop
    // is skipped; finalizing a null statement does nothing in SQLite.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const auto* text = sqlite3_column_text(statement, i);
        // sqlite3_column_text gives null for SQL NULL, hence the "NULL" text; an integer comes
        // back as its decimal text, e.g. 7 as "7".
        row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
      }
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
  }

  static std::string databaseFile() { return Sandbox::tmpPath() + "/wc/db/wc.sqlite3"; }

  std::shared_ptr<KXWCDatabaseManager> manager;
};

TEST_F(KXWCDatabase, FreshCacheIsEmpty) {
  EXPECT_EQ(manager->queryCurrentDatabaseVersion(), 0);
  EXPECT_EQ(manager->queryCacheData(kTargetA), nullptr);
  EXPECT_TRUE(manager->queryAllCacheData().empty());
}

TEST_F(KXWCDatabase, RecordIsKeyedByTheDigestOfItsTargetText) {
  ASSERT_TRUE(manager->updateOrInsertCacheData(makeSource("http://files.example.test/a.js", kTargetA, "5")));

  // Columns are the digest key, the source address, the version, the target and the digest, in
  // that order.
  EXPECT_EQ(rawRows("select _id, url, version, targetUrl, MD5 from cacheDataTable"),
            (std::vector<std::vector<std::string>>{{kKeyA, "http://files.example.test/a.js", "5", kTargetA,
                                                    "0123456789abcdef0123456789abcdef"}}));
  auto found = manager->queryCacheData(kTargetA);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->sourceURL(), "http://files.example.test/a.js");
  EXPECT_EQ(found->version(), "5");

  // Each address differs from kTargetA only by a trailing slash, letter case, a query or the
  // scheme, so its key differs too and none finds the record.
  for (const std::string other : {"http://pages.example.test/a.js/", "http://pages.example.test/A.js",
                                  "http://pages.example.test/a.js?x=1", "https://pages.example.test/a.js"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(manager->queryCacheData(other), nullptr);
  }
}

TEST_F(KXWCDatabase, SameTargetKeepsOneRecordWithTheLastValues) {
  ASSERT_TRUE(manager->updateOrInsertCacheData(makeSource("http://files.example.test/a.js", kTargetA, "1")));
  // The second write shares the key, so it replaces the source and the version and leaves a single
  // row.
  ASSERT_TRUE(manager->updateOrInsertCacheData(makeSource("http://mirror.example.test/a.js", kTargetA, "2")));
  EXPECT_EQ(rawRows("select url, version from cacheDataTable"),
            (std::vector<std::vector<std::string>>{{"http://mirror.example.test/a.js", "2"}}));
}

TEST_F(KXWCDatabase, VersionUpdateStoresTheVersionAndEmptiesTheIndex) {
  manager->updateDatabaseVersion(7);
  ASSERT_TRUE(manager->updateOrInsertCacheData(makeSource(kTargetA, kTargetA, "1")));
  manager->updateDatabaseVersion(7);  // the same version still starts an empty index

  EXPECT_EQ(manager->queryCurrentDatabaseVersion(), 7);
  EXPECT_TRUE(manager->queryAllCacheData().empty());
  EXPECT_EQ(rawRows("select count(*) from cacheDataTable"), (std::vector<std::vector<std::string>>{{"0"}}));
  // The version is stored as an integer under the key "version", in a table separate from the
  // records.
  EXPECT_EQ(rawRows("select key, value, typeof(value) from versionTable"),
            (std::vector<std::vector<std::string>>{{"version", "7", "integer"}}));
}

TEST_F(KXWCDatabase, RecordWithANullOrNonTextValueIsDeletedOnRead) {
  ASSERT_TRUE(manager->updateOrInsertCacheData(makeSource("http://files.example.test/a.js", kTargetA, "1")));
  ASSERT_TRUE(manager->updateOrInsertCacheData(
      makeSource("http://files.example.test/b.js", "http://pages.example.test/b.js", "1")));
  ASSERT_TRUE(manager->updateOrInsertCacheData(
      makeSource("http://files.example.test/c.js", "http://pages.example.test/c.js", "1")));
  // Damages rows behind the manager's back: a's version becomes NULL and b's digest becomes a blob
  // instead of text.
  rawRows(std::string("update cacheDataTable set version = NULL where _id = '") + kKeyA + "'");
  rawRows("update cacheDataTable set MD5 = x'3132' where targetUrl = 'http://pages.example.test/b.js'");

  // Reading a finds the NULL, answers nothing and deletes the row, so the count drops from 3 to 2.
  EXPECT_EQ(manager->queryCacheData(kTargetA), nullptr);
  EXPECT_EQ(rawRows("select count(*) from cacheDataTable"), (std::vector<std::vector<std::string>>{{"2"}}));

  // Reading everything skips b's non-text digest and deletes that row as well, leaving only c.
  auto all = manager->queryAllCacheData();
  ASSERT_EQ(all.size(), 1U);
  EXPECT_EQ(all[0]->targetURL(), "http://pages.example.test/c.js");
  EXPECT_EQ(rawRows("select targetUrl from cacheDataTable"),
            (std::vector<std::vector<std::string>>{{"http://pages.example.test/c.js"}}));
}

TEST_F(KXWCDatabase, PackageLackingAFieldIsNotWritten) {
  struct Row {
    const char* name;
    // Captureless lambdas convert to this plain function pointer.
    void (*clear)(KXWebLocalCacheSource&);
  };
  const std::vector<Row> rows = {
      {"no source", [](KXWebLocalCacheSource& s) { s.setSourceURL(std::nullopt); }},
      {"no version", [](KXWebLocalCacheSource& s) { s.setVersion(std::nullopt); }},
      {"no digest", [](KXWebLocalCacheSource& s) { s.setMd5(std::nullopt); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto package = makeSource("http://files.example.test/a.js", kTargetA, "1");
    row.clear(package);
    EXPECT_FALSE(manager->updateOrInsertCacheData(package));
    EXPECT_EQ(manager->queryCacheData(kTargetA), nullptr);
  }
}

TEST_F(KXWCDatabase, CallFromItsOwnQueueThrowsInsteadOfWaitingForItself) {
  bool threw = false;
  // Runs on the manager's own queue, where a query would wait on the very queue it occupies; the
  // manager throws instead, and the catch records that.
  manager->databaseQueueForTesting().sync([&] {
    try {
      (void)manager->queryCurrentDatabaseVersion();
    } catch (const Exception&) {
      threw = true;
    }
  });
  EXPECT_TRUE(threw);
}

TEST_F(KXWCDatabase, CallersOnManyThreadsEachGetTheirOwnAnswer) {
  // Four threads write twenty targets each, 80 distinct records in total.
  constexpr int kThreads = 4;
  constexpr int kEach = 20;
  std::vector<std::thread> threads;
  std::vector<int> found(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        const std::string target = "http://pages.example.test/" + std::to_string(t) + "/" + std::to_string(i) + ".js";
        (void)manager->updateOrInsertCacheData(makeSource(target, target, std::to_string(i)));
        auto record = manager->queryCacheData(target);
        if (record && record->version() == std::to_string(i)) ++found[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(found[t], kEach) << "thread " << t;
  EXPECT_EQ(manager->queryAllCacheData().size(), static_cast<std::size_t>(kThreads * kEach));
}

}  // namespace kx_wc_database_manager_test
}  // namespace
}  // namespace kelvo
