// Every path under the local web cache's root: the index database, the
// cached files, the download staging folder, and the file of a page
// address in each. Process-wide singleton (shareCenter); any thread (the
// configuration is guarded by a mutex).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Result.h"

namespace kelvo {

class KXWebLocalCacheConfig;

class KXWCConfigCenter {
 public:
  static std::shared_ptr<KXWCConfigCenter> shareCenter();
  // Forgets the configuration: the root is the default again, as in a new
  // process.
  static void resetForTesting();

  // The configuration the cache facade was given; its root is the cache
  // root. Without one, the root is the default ("KXWC" in Documents).
  std::shared_ptr<KXWebLocalCacheConfig> configSource() const;
  void setConfigSource(std::shared_ptr<KXWebLocalCacheConfig> config);
  // The configuration's limits, or the defaults while none is set.
  std::shared_ptr<const KXWebLocalCacheConfig> limits() const;

  // root/"db"/"wc.sqlite3"; creates root/"db" when missing.
  std::string databasePath() const;
  // root/"cache"; creates it when missing.
  std::string cachePath() const;
  // root/"temp"; creates it when missing.
  std::string tempPath() const;
  // The file of `url` under cachePath() or tempPath(); nothing when the
  // address has no relative path (see KXWCCachePathParser). With
  // `autoCreateDirectory`, the folders up to the file are created. A
  // folder that cannot be created is logged and the path still answered.
  std::optional<std::string> cachePathFromURL(const std::string& url, bool autoCreateDirectory) const;
  std::optional<std::string> tempPathFromURL(const std::string& url, bool autoCreateDirectory) const;
  // The file of `url` below `folder` (a cachePath() or tempPath() already
  // answered), creating nothing: for a walk over many records, which then
  // looks at the folder once.
  static std::optional<std::string> pathBelowFolder(const std::string& folder, const std::string& url);
  // Removes everything in `folder`, which stays. Fails only when the folder
  // cannot be listed; an entry that cannot be removed goes to `failed` (its
  // name and the error) and the others are still removed.
  static Result<void> emptyFolder(const std::string& folder,
                                  const std::function<void(const std::string& name, const Error& error)>& failed);

 private:
  KXWCConfigCenter() = default;
  std::string root() const;

  mutable std::mutex mutex_;
  std::shared_ptr<KXWebLocalCacheConfig> configSource_;  // requires mutex_
};

}  // namespace kelvo
