// The front of the local web cache: the pages' files kept on the phone for
// the hybrid screens. Launch hands it a data source (held strongly), a
// delegate (held weakly) and the configuration; a first load clears the
// cache and installs the initial package, then the cached files are
// verified. Screens wait for it with verifyIsLoadFinished before loading a
// cached page; web views ask it for the file of an address. Process-wide
// singleton (shareManager); main thread, except cachePathOfURL (any thread,
// it waits for the index).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "web/cache/KXWCCacheFileManager.h"
#include "web/cache/KXWCCacheVersionController.h"

namespace kelvo {

class KXWebLocalCacheConfig;
class KXWebLocalCacheDataSource;
class KXWebLocalCacheDelegate;

class KXWebLocalCacheManager : public KXWCCacheVersionControllerDelegate,
                               public KXWCCacheFileManagerDelegate,
                               public std::enable_shared_from_this<KXWebLocalCacheManager> {
 public:
  using LoadFinishedBlock = std::function<void()>;

  static std::shared_ptr<KXWebLocalCacheManager> shareManager();
  // Drops the shared facade, its data source, callbacks and loading state
  // with it; the next shareManager() makes a new one.
  static void resetForTesting();

  void setDataSource(std::shared_ptr<KXWebLocalCacheDataSource> dataSource) { dataSource_ = std::move(dataSource); }
  void setDelegate(std::weak_ptr<KXWebLocalCacheDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<KXWebLocalCacheDataSource>& dataSource() const { return dataSource_; }
  std::shared_ptr<KXWebLocalCacheDelegate> delegate() const { return delegate_.lock(); }

  // Installs the configuration. When its firstLoad is true, clears the
  // cache and, when the data source offers one, installs the initial
  // package (loadFinished is false meanwhile). Called once at start-up.
  void loadConfig(const std::shared_ptr<KXWebLocalCacheConfig>& config);
  // Calls `block` once the cache is ready. When nothing is loading, an
  // update check runs first. Every callback waiting on a running load or
  // check is kept and called once, in the order given.
  void verifyIsLoadFinished(LoadFinishedBlock block);
  bool loadFinished() const { return loadFinished_; }

  // The cached file of `url`, relative to the cache folder, query and
  // fragment kept; nothing without a record, or with a record at "0" (a
  // file to fetch again). An address without "://" is taken as "http://".
  // The caller still tests that the file is there.
  std::optional<std::string> cachePathOfURLString(const std::string& url);

  // Starts the digest check of every cached file.
  void verifyCacheSafety();

  void cacheVersionControllerCacheSourceDidVerifyFail(KXWCCacheVersionController& controller,
                                                     const std::shared_ptr<KXWebLocalCacheSource>& source) override;
  void cacheFileManagerCacheSourceDidVerifyFail(KXWCCacheFileManager& manager,
                                                const std::shared_ptr<KXWebLocalCacheSource>& source) override;

 private:
  KXWebLocalCacheManager();
  void runUpdateCheck();
  void finishLoad(bool success, const std::optional<Error>& error);
  void notifyLoadFinished();
  void relayVerifyFail(const std::shared_ptr<KXWebLocalCacheSource>& source);

  std::shared_ptr<KXWebLocalCacheDataSource> dataSource_;
  std::weak_ptr<KXWebLocalCacheDelegate> delegate_;
  bool loadFinished_ = true;
  std::shared_ptr<KXWCCacheVersionController> versionController_;
  std::shared_ptr<KXWCCacheFileManager> cacheFileManager_;
  std::vector<LoadFinishedBlock> loadStatusObservers_;
};

}  // namespace kelvo
