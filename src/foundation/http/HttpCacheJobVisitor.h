// The response cache's index and all of its disk work: one file per entry in
// the cache folder, named "KEY#VERSION#EXPIRY#DOMAIN.cache", so the index is
// rebuilt from the folder listing when the visitor is made. Owned by
// HttpCacheManager; the worker and synchronous readers share this one index.
// Thread-safe: one lock guards the index and is held only to look entries up
// and to change them, never while a file is written, read or deleted, so a
// synchronous read on the main thread never waits for a large write or for
// the thinning of the folder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "foundation/http/HttpSaveCacheJob.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class HttpGetCacheJob;

class HttpCacheJobVisitor {
 public:
  // Loads the index of `cachesDocumentPath`, creating the folder when it is
  // missing. Temporary files that interrupted writes left are removed.
  // Other files whose name does not parse are left alone; expired
  // entries, and entries whose size no write of the cache can produce
  // (empty or above the entry cap), are deleted. Thins the folder when the
  // entries exceed the size limit. `afterWriteForTesting`, when given, runs
  // on the writing thread between a save's file write and its indexing.
  explicit HttpCacheJobVisitor(std::string cachesDocumentPath, std::function<void()> afterWriteForTesting = {});

  // Writes the body atomically (a temporary file renamed into place), then
  // indexes the entry in place of any earlier one of the same key and domain,
  // thinning above the size limit; files that leave the index are deleted
  // after the lock is released. A failed write leaves the index as it was.
  // The body is dropped either way.
  void visitSaveCacheJob(HttpSaveCacheJob& job);
  // The stored bytes of the job's key and domain; nullopt when there is no
  // entry, it has expired or was stored by an older build (both deleted), or
  // its file cannot be read. When the job has a handler the answer goes to
  // it through the main queue and nullopt is returned. Any thread.
  std::optional<Bytes> visitGetCacheJob(HttpGetCacheJob& job);

  // The indexed size of the job's entry, expired or not; nullopt when none.
  std::optional<std::uint64_t> storedSize(const HttpGetCacheJob& job) const;

  const std::string& cachesDocumentPath() const { return cachesDocumentPath_; }
  // Sum of the sizes of the indexed entries, in bytes.
  std::uint64_t totalCacheSize() const;

 private:
  using Index = std::map<std::string, HttpSaveCacheJob>;
  // Files dropped from the index, deleted once the lock is released.
  using Doomed = std::vector<std::string>;

  void loadCaches();
  // The path of the live entry for the job's key and domain; an expired or
  // outdated one leaves the index (its file joins `doomed`). Requires: mutex_.
  std::optional<std::string> lookUpEntry(const HttpGetCacheJob& job, Doomed& doomed);
  // Requires: mutex_ (for every private member below that changes the index).
  void saveCacheJob(HttpSaveCacheJob entry, Doomed& doomed);
  void keepCacheDiskSize(Doomed& doomed);
  void clearCacheFromDisk(Doomed& doomed);
  // Forgets the entry and dooms its file; returns the next entry.
  Index::iterator removeCacheJob(Index::iterator entry, Doomed& doomed);
  std::string filePath(const HttpSaveCacheJob& entry) const;
  static void deleteFiles(const Doomed& doomed);

  const std::string cachesDocumentPath_;
  const std::function<void()> afterWriteForTesting_;
  mutable std::mutex mutex_;
  // By index key ("KEY_DOMAIN"); its order is the order the thinning walks.
  Index caches_;                     // guarded by mutex_
  std::uint64_t totalCacheSize_ = 0;  // guarded by mutex_
  std::mt19937 random_;              // guarded by mutex_
};

}  // namespace kelvo
