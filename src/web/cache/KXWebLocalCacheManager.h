// The local web cache: the pages kept on the phone for the hybrid screens.
// Launch hands it the page-cache policy (data source and delegate) and the
// configuration; a first load clears the cache folder and asks the delegate
// for the initial package; then the cached files are verified. Process-wide
// singleton (shareManager); main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class MyWebCacheConfig;
class MyWebCacheManager;

class KXWebLocalCacheManager {
 public:
  static std::shared_ptr<KXWebLocalCacheManager> shareManager();

  void setDataSource(const std::shared_ptr<MyWebCacheManager>& source) { dataSource_ = source; }
  void setDelegate(const std::shared_ptr<MyWebCacheManager>& delegate) { delegate_ = delegate; }
  std::shared_ptr<MyWebCacheManager> dataSource() const { return dataSource_.lock(); }
  std::shared_ptr<MyWebCacheManager> delegate() const { return delegate_.lock(); }

  // Keeps the configuration; on the first load (no cache folder yet) makes
  // an empty cache folder and asks the delegate to load the initial package.
  void loadConfig(const std::shared_ptr<MyWebCacheConfig>& config);
  // Drops cached files that are empty or unreadable; answers how many stay.
  std::size_t verifyCacheSafety();

  const std::shared_ptr<MyWebCacheConfig>& config() const { return config_; }
  bool isFirstLoad() const { return firstLoad_; }

 private:
  KXWebLocalCacheManager() = default;

  std::weak_ptr<MyWebCacheManager> dataSource_;
  std::weak_ptr<MyWebCacheManager> delegate_;
  std::shared_ptr<MyWebCacheConfig> config_;
  bool firstLoad_ = false;
};

}  // namespace kelvo
