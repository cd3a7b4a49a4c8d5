// Checks one cached file against the digest its package expects. A value
// made for one check; syncVerify runs on the calling thread, asyncVerify on
// a global queue.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class KXWebLocalCacheSource;

// The MD5 of the file at `path` as 32 lower-case hex digits, read
// `chunkSize` bytes at a time (0: 8192); nothing when the file cannot be
// opened or a read fails.
std::optional<std::string> fileMD5HashCreateWithPath(const std::string& path, std::size_t chunkSize);

class KXWCCacheVerifier {
 public:
  // Called on the global queue with the package and the verdict.
  using Completion = std::function<void(const std::shared_ptr<KXWebLocalCacheSource>& source, bool valid)>;

  // Without `localPath`, the file is the cache file of the package's target.
  KXWCCacheVerifier(std::shared_ptr<KXWebLocalCacheSource> source, std::optional<std::string> localPath);

  // True when the file's digest equals the expected one, letter case aside.
  // A file that is missing or unreadable, or a target without a cache path,
  // fails: a file that cannot be checked is never served as good.
  bool syncVerify() const;
  void asyncVerify(Completion completion) const;

 private:
  std::shared_ptr<KXWebLocalCacheSource> cacheSource_;
  std::optional<std::string> localPath_;
};

}  // namespace kelvo
