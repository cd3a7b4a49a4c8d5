/*
 * Keeps the cache index in a SQLite file: one table maps the hex MD5 of each target address to the
 * package's four text fields, and a key/value table holds the content version. Every statement
 * runs synchronously on the manager's serial database queue through runOnQueue. Writing a version
 * empties the record table, so the records only ever describe the stored version. Reads delete
 * rows whose fields are not all text and report them as missing. The shared instance is made
 * lazily under a mutex, can be dropped for tests, and opens the database path current when it is
 * made.
 */
#include "web/cache/KXWCDatabaseManager.h"

#include <mutex>
#include <optional>
#include <utility>

#include "foundation/log/KXLog.h"
#include "foundation/sqlite/KXSQLite.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWebLocalCacheSource.h"

namespace kelvo {

namespace {

constexpr const char* kCacheTable = "cacheDataTable";
constexpr const char* kVersionTable = "versionTable";
constexpr const char* kKeyCondition = "_id=?";

Value recordFields() { return Value::array({"url", "version", "targetUrl", "MD5"}); }

// The statements of a version update; on the database queue.
bool writeVersion(KXSQLite& sqlite, std::int64_t version) {
  // Both tables are made on first write; "key" is the primary key, so updateOrInsert keeps a
  // single "version" row.
  if (!sqlite.isTableExisted(kVersionTable) &&
      !sqlite.createTable(kVersionTable, Value::array({"key", "value"}), Value::array({"text", "integer"}),
                          Value::array({"key"}))) {
    return false;
  }
  if (!sqlite.updateOrInsertExec(kVersionTable, Value::array({"key", "value"}), Value::array({"version", version}))) {
    return false;
  }
  // Every record is removed with the version change; a record table that does not exist yet counts
  // as success.
  return !sqlite.isTableExisted(kCacheTable) || sqlite.deleteExec(kCacheTable, "", Value::array());
}

// The record of a complete package; on the database queue.
bool writeRecord(KXSQLite& sqlite, const std::string& key, const KXWebLocalCacheSource& source) {
  // "_id" is the primary key, so writing the same target twice replaces its row instead of adding
  // one.
  if (!sqlite.isTableExisted(kCacheTable) &&
      !sqlite.createTable(kCacheTable, Value::array({"_id", "url", "version", "targetUrl", "MD5"}),
                          Value::array({"text", "text", "text", "text", "text"}), Value::array({"_id"}))) {
    return false;
  }
  // The four optionals are dereferenced directly: both callers first pass the package through
  // isWritable.
  return sqlite.updateOrInsertExec(
      kCacheTable, Value::array({"_id", "url", "version", "targetUrl", "MD5"}),
      Value::array({key, *source.sourceURL(), *source.version(), *source.targetURL(), *source.md5()}));
}

// Empty unless a test sets it; inside an install it is called after each record with the running
// count 1, 2, 3 and so on.
std::function<void(std::size_t)>& installProgress() {
  static std::function<void(std::size_t)> progress;
  return progress;
}

bool isWritable(const KXWebLocalCacheSource& source) {
  if (source.isComplete()) return true;
  KXLog("KXWebLocalCache Error: 缓存记录不完整，未写入 %s", source.targetURL().value_or("").c_str());
  return false;
}

// A package from the four record columns starting at `first`, or nothing
// when any of them is not text.
std::shared_ptr<KXWebLocalCacheSource> sourceFromRow(const Value& row, std::size_t first) {
  // All four columns are checked before any is read, so get<std::string> never meets a value that
  // is not text.
  for (std::size_t i = first; i < first + 4; ++i) {
    if (i >= row.size() || !row[i].is_string()) return nullptr;
  }
  auto source = std::make_shared<KXWebLocalCacheSource>();
  source->setSourceURL(row[first].get<std::string>());
  source->setVersion(row[first + 1].get<std::string>());
  source->setTargetURL(row[first + 2].get<std::string>());
  source->setMd5(row[first + 3].get<std::string>());
  return source;
}

// The shared manager's slot and its guard, never destroyed: the cache's
// worker queues may still reach the index while the process exits (the
// initial package's records are written from one), after function-local
// statics have gone.
struct SharedDatabaseManager {
  std::mutex mutex;
  std::shared_ptr<KXWCDatabaseManager> manager;  // requires mutex
};

SharedDatabaseManager& sharedDatabaseManager() {
  static auto* shared = new SharedDatabaseManager();
  return *shared;
}

}  // namespace

std::shared_ptr<KXWCDatabaseManager> KXWCDatabaseManager::shareManager() {
  auto& shared = sharedDatabaseManager();
  std::lock_guard lock(shared.mutex);
  // The first caller makes the manager; every later caller, until resetForTesting, shares the same
  // one.
  if (!shared.manager) shared.manager.reset(new KXWCDatabaseManager());
  return shared.manager;
}

void KXWCDatabaseManager::resetForTesting() {
  std::shared_ptr<KXWCDatabaseManager> dropped;
  {
    auto& shared = sharedDatabaseManager();
    std::lock_guard lock(shared.mutex);
    // Callers still holding the old manager keep it alive; the next shareManager makes a new one
    // and opens the database again.
    dropped = std::exchange(shared.manager, nullptr);
  }
  // The file is closed outside the lock, once the queue has drained.
}

KXWCDatabaseManager::KXWCDatabaseManager()
    : sqlite_(std::make_unique<KXSQLite>(KXWCConfigCenter::shareCenter()->databasePath())),
      dbQueue_("KXWC Database Queue") {
  // Opened on the queue like every later statement; the result of open is not checked here.
  runOnQueue([this] { (void)sqlite_->open(); });
}

KXWCDatabaseManager::~KXWCDatabaseManager() {
  dbQueue_.sync([this] { sqlite_->close(); });
}

void KXWCDatabaseManager::runOnQueue(const DispatchBlock& work) {
  // A block already on dbQueue_ that calls, say, queryCacheData throws here instead of waiting
  // forever on its own queue.
  if (dbQueue_.isCurrent()) {
    throw Exception(kInternalInconsistencyException,
                    "KXWCDatabaseManager called from its own queue would wait for itself");
  }
  dbQueue_.sync(work);
}

std::int64_t KXWCDatabaseManager::queryCurrentDatabaseVersion() {
  std::int64_t version = 0;
  runOnQueue([&] {
    // No version table reads as version 0, the same as a cache with no finished install.
    if (!sqlite_->isTableExisted(kVersionTable)) return;
    auto rows = sqlite_->selectExec(kVersionTable, Value::array({"value"}), "key=?", Value::array({"version"}),
                                    Value(), 0, std::nullopt);
    if (!rows || rows->empty() || (*rows)[0].empty()) return;
    const Value& value = (*rows)[0][0];
    // A stored value that is not an integer in range also leaves the version at 0.
    if (const auto number = NumberRange::integerInRange(value)) version = *number;
  });
  return version;
}

void KXWCDatabaseManager::updateDatabaseVersion(std::int64_t version) {
  runOnQueue([&] { (void)writeVersion(*sqlite_, version); });
}

bool KXWCDatabaseManager::updateOrInsertCacheData(const KXWebLocalCacheSource& source) {
  if (!isWritable(source)) return false;
  // The key is the hex digest of the target address, the same key queryCacheData computes from its
  // URL.
  const std::string key = Digest::md5Hex(*source.targetURL());
  bool written = false;
  runOnQueue([&] { written = writeRecord(*sqlite_, key, source); });
  return written;
}

bool KXWCDatabaseManager::installCacheData(std::int64_t version, const std::vector<SourcePtr>& sources) {
  std::vector<std::pair<std::string, SourcePtr>> records;
  for (const auto& source : sources) {
    // Null and incomplete packages are dropped (logged) before the transaction, so they never fail
    // the install itself.
    if (source && isWritable(*source)) records.emplace_back(Digest::md5Hex(*source->targetURL()), source);
  }
  bool installed = false;
  runOnQueue([&] {
    // One transaction: a process that ends half-way leaves the index as it
    // was (SQLite rolls the journal back at the next open), never part of a
    // package that the next start would take as installed.
    installed = sqlite_->sqlsWithTransction([&](KXSQLite& db) {
      if (!writeVersion(db, version)) return false;
      std::size_t written = 0;
      for (const auto& [key, source] : records) {
        // The first failed write ends the callback with false, so `installed` is false for the
        // whole package.
        if (!writeRecord(db, key, *source)) return false;
        if (const auto& progress = installProgress()) progress(++written);
      }
      return true;
    });
  });
  return installed;
}

void KXWCDatabaseManager::setInstallProgressForTesting(std::function<void(std::size_t written)> progress) {
  installProgress() = std::move(progress);
}

KXWCDatabaseManager::SourcePtr KXWCDatabaseManager::queryCacheData(const std::string& url) {
  const std::string key = Digest::md5Hex(url);
  SourcePtr source;
  runOnQueue([&] {
    if (!sqlite_->isTableExisted(kCacheTable)) return;
    auto rows = sqlite_->selectExec(kCacheTable, recordFields(), kKeyCondition, Value::array({key}), Value(), 0,
                                    std::nullopt);
    if (!rows || rows->empty() || (*rows)[0].empty()) return;
    source = sourceFromRow((*rows)[0], 0);
    // A row that exists but cannot be read is deleted, so the caller sees it exactly as a missing
    // record and the package is fetched again.
    if (!source) (void)sqlite_->deleteExec(kCacheTable, kKeyCondition, Value::array({key}));
  });
  return source;
}

std::vector<KXWCDatabaseManager::SourcePtr> KXWCDatabaseManager::queryAllCacheData() {
  std::vector<SourcePtr> sources;
  runOnQueue([&] {
    if (!sqlite_->isTableExisted(kCacheTable)) return;
    auto rows = sqlite_->selectExec(kCacheTable, Value::array({"_id", "url", "version", "targetUrl", "MD5"}), Value(),
                                    Value::array(), Value(), 0, std::nullopt);
    if (!rows) return;
    for (const Value& row : *rows) {
      if (row.empty()) continue;
      // The id must be text as well; the package's fields start at column 1 because column 0 holds
      // "_id".
      auto source = row[0].is_string() ? sourceFromRow(row, 1) : nullptr;
      if (source) {
        sources.push_back(std::move(source));
      } else {
        (void)sqlite_->deleteExec(kCacheTable, kKeyCondition, Value::array({row[0]}));
      }
    }
  });
  return sources;
}

}  // namespace kelvo
