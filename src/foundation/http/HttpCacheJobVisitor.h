// The response cache's index and all of its disk work: one file per entry in
// the cache folder, named "KEY#VERSION#EXPIRY#DOMAIN.cache", so the index is
// rebuilt from the folder listing when the visitor is made. Owned by
// HttpCacheManager, which serialises every call behind one lock (the worker
// and a synchronous reader share this one index); not thread-safe itself.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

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
  // entries exceed the size limit.
  explicit HttpCacheJobVisitor(std::string cachesDocumentPath);

  // Writes the body atomically, then indexes the entry in place of any
  // earlier one of the same key and domain, thinning above the size limit.
  // A failed write leaves the index as it was. The body is dropped either
  // way.
  void visitSaveCacheJob(HttpSaveCacheJob& job);
  // The stored bytes of the job's key and domain; nullopt when there is no
  // entry, it has expired or was stored by an older build (both deleted), or
  // its file cannot be read. When the job has a handler the answer goes to
  // it through the main queue and nullopt is returned.
  std::optional<Bytes> visitGetCacheJob(const HttpGetCacheJob& job);

  const std::string& cachesDocumentPath() const { return cachesDocumentPath_; }
  // Sum of the sizes of the indexed entries, in bytes.
  std::uint64_t totalCacheSize() const { return totalCacheSize_; }

 private:
  using Index = std::map<std::string, HttpSaveCacheJob>;

  void loadCaches();
  void saveCacheJob(HttpSaveCacheJob entry);
  void keepCacheDiskSize();
  void clearCacheFromDisk();
  // Forgets the entry and deletes its file; returns the next entry.
  Index::iterator removeCacheJob(Index::iterator entry);
  std::string filePath(const HttpSaveCacheJob& entry) const;

  std::string cachesDocumentPath_;
  // By index key ("KEY_DOMAIN"); its order is the order the thinning walks.
  Index caches_;
  std::uint64_t totalCacheSize_ = 0;
  std::mt19937 random_;
};

}  // namespace kelvo
