// The index of the local web cache in "wc.sqlite3": one record per cached
// file (keyed by the MD5 of its target address) and the version of the
// whole cache content. The only code that touches the file. Every statement
// runs on the serial queue "KXWC Database Queue" while its caller waits, so
// any thread may call, except the queue itself: such a call would wait for
// itself and throws kelvo::Exception instead. Process-wide singleton
// (shareManager), created on first use; the cache root must be configured
// before (KXWCConfigCenter).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"

namespace kelvo {

class KXSQLite;
class KXWebLocalCacheSource;

class KXWCDatabaseManager {
 public:
  using SourcePtr = std::shared_ptr<KXWebLocalCacheSource>;

  static std::shared_ptr<KXWCDatabaseManager> shareManager();
  // Drops the shared manager (its file closed once the last holder lets it
  // go); the next shareManager() opens the index under the cache root then
  // configured.
  static void resetForTesting();
  ~KXWCDatabaseManager();
  KXWCDatabaseManager(const KXWCDatabaseManager&) = delete;
  KXWCDatabaseManager& operator=(const KXWCDatabaseManager&) = delete;

  // The cache content version; 0 when none is stored.
  std::int64_t queryCurrentDatabaseVersion();
  // Stores `version` and empties the record table, even when the version
  // does not change: a new content version starts with an empty index.
  void updateDatabaseVersion(std::int64_t version);
  // Writes the record of `source`, replacing the one with the same target
  // address. A package without source address, version or digest cannot
  // form a record: it is logged and not written (answers false).
  bool updateOrInsertCacheData(const KXWebLocalCacheSource& source);
  // The record whose target address is exactly `url`; nothing when there is
  // none. A record with a missing or non-text value is deleted and counts
  // as absent.
  SourcePtr queryCacheData(const std::string& url);
  // Every valid record, in the table's order; invalid ones are deleted.
  std::vector<SourcePtr> queryAllCacheData();
  // Installs a whole package list in one transaction: the version stored,
  // the old records gone and one record per complete package written, or
  // nothing changed at all (false) when any statement fails or the process
  // ends before the commit. Incomplete packages are logged and skipped.
  bool installCacheData(std::int64_t version, const std::vector<SourcePtr>& sources);

  SerialQueue& databaseQueueForTesting() { return dbQueue_; }
  // Called on the database queue inside installCacheData after each record
  // written, with the count so far (a test ends the process there). Set
  // before the manager is made or while no install runs.
  static void setInstallProgressForTesting(std::function<void(std::size_t written)> progress);

 private:
  KXWCDatabaseManager();
  // Runs `work` on the queue and waits for it.
  void runOnQueue(const DispatchBlock& work);

  // Declared before the queue so that the queue drains before the handle
  // closes.
  std::unique_ptr<KXSQLite> sqlite_;
  SerialQueue dbQueue_;
};

}  // namespace kelvo
