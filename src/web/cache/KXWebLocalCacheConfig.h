// Where the local web cache lives and whether it must be rebuilt from the
// initial package. The application hands a subclass to the cache facade,
// which keeps it in the config center. A value object; its getters may be
// called from any thread once it is handed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

class KXWebLocalCacheConfig {
 public:
  KXWebLocalCacheConfig() = default;
  virtual ~KXWebLocalCacheConfig() = default;

  // The cache root: the path set, or "KXWC" in Documents when none is set
  // (the default is answered, never stored).
  std::string localCachePath() const;
  void setLocalCachePath(std::optional<std::string> path) { localCachePath_ = std::move(path); }

  // True when the cache must be cleared and refilled from the initial
  // package. The stored value (false unless set); subclasses compute it.
  virtual bool firstLoad() const { return firstLoad_; }
  void setFirstLoad(bool firstLoad) { firstLoad_ = firstLoad; }
  // Called once on the main queue when a first load has filled the cache
  // from the initial package (or had nothing to fill it with). A subclass
  // that computes firstLoad records it here, so that a start that ended
  // before this point rebuilds the cache again.
  virtual void firstLoadDidComplete() const {}

  // What the cache may hold, whatever a server or package says: the bytes
  // of the cache folder, the packages of one list, and the bytes of one
  // file of the initial package. An update or install that would pass one
  // stops with a log line, keeping what is installed.
  static constexpr std::uint64_t kDefaultMaxCacheBytes = 200ull << 20;
  static constexpr std::size_t kDefaultMaxPackageCount = 5000;
  static constexpr std::uint64_t kDefaultMaxEntryBytes = 16ull << 20;
  std::uint64_t maxCacheBytes() const { return maxCacheBytes_; }
  void setMaxCacheBytes(std::uint64_t bytes) { maxCacheBytes_ = bytes; }
  std::size_t maxPackageCount() const { return maxPackageCount_; }
  void setMaxPackageCount(std::size_t count) { maxPackageCount_ = count; }
  std::uint64_t maxEntryBytes() const { return maxEntryBytes_; }
  void setMaxEntryBytes(std::uint64_t bytes) { maxEntryBytes_ = bytes; }

 private:
  std::uint64_t maxCacheBytes_ = kDefaultMaxCacheBytes;
  std::size_t maxPackageCount_ = kDefaultMaxPackageCount;
  std::uint64_t maxEntryBytes_ = kDefaultMaxEntryBytes;
  std::optional<std::string> localCachePath_;
  bool firstLoad_ = false;
};

}  // namespace kelvo
