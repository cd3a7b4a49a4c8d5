#include "web/cache/KXWebLocalCacheManager.h"

#include <filesystem>
#include <system_error>

#include "platform/foundation/Files.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/MyWebCacheConfig.h"
#include "web/cache/MyWebCacheManager.h"

namespace kelvo {

std::shared_ptr<KXWebLocalCacheManager> KXWebLocalCacheManager::shareManager() {
  static const std::shared_ptr<KXWebLocalCacheManager> instance(new KXWebLocalCacheManager());
  return instance;
}

void KXWebLocalCacheManager::loadConfig(const std::shared_ptr<MyWebCacheConfig>& config) {
  config_ = config;
  if (!config_) return;
  KXWCConfigCenter::shareCenter()->setConfigSource(config_);
  const std::string folder = config_->localCachePath() + "/cache";
  firstLoad_ = !Files::isDirectory(folder);
  if (!firstLoad_) return;
  (void)Files::createDirectory(folder);
  if (auto policy = delegate()) policy->loadInitialPackage(config_->initialPackagePath(), folder);
}

std::size_t KXWebLocalCacheManager::verifyCacheSafety() {
  if (!config_) return 0;
  namespace fs = std::filesystem;
  std::error_code error;
  std::size_t kept = 0;
  for (fs::recursive_directory_iterator it(KXWCConfigCenter::shareCenter()->cachePath(), error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    if (it->file_size(error) == 0 || error) {
      fs::remove(it->path(), error);
      continue;
    }
    ++kept;
  }
  return kept;
}

}  // namespace kelvo
