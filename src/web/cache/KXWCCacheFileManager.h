// Checks every cached file at start-up and clears the whole cache on a
// first load. Owned by the cache facade (held by shared_ptr). Verification
// runs on global queues and reports failures there.
#pragma once

#include <memory>

namespace kelvo {

class KXWCCacheFileManager;
class KXWebLocalCacheSource;

class KXWCCacheFileManagerDelegate {
 public:
  virtual ~KXWCCacheFileManagerDelegate() = default;
  // A cached file failed its check; `source` is the record as read, with
  // its stored version. Called on a global queue.
  virtual void cacheFileManagerCacheSourceDidVerifyFail(KXWCCacheFileManager& manager,
                                                       const std::shared_ptr<KXWebLocalCacheSource>& source) = 0;
};

class KXWCCacheFileManager : public std::enable_shared_from_this<KXWCCacheFileManager> {
 public:
  static std::shared_ptr<KXWCCacheFileManager> create();

  void setDelegate(std::weak_ptr<KXWCCacheFileManagerDelegate> delegate) { delegate_ = std::move(delegate); }

  // Returns at once. Each record's file is checked on a global queue; a
  // file that fails (wrong digest, missing, unreadable) is removed, its
  // record set to version "0" and the delegate told.
  void startVerifyAllCache();
  // Deletes the index file and everything in the cache folder (the folder
  // stays); failures are logged.
  void clearAllCache();

 private:
  KXWCCacheFileManager() = default;

  std::weak_ptr<KXWCCacheFileManagerDelegate> delegate_;
};

}  // namespace kelvo
