#include "web/cache/KXWCCacheFileManager.h"

#include <optional>
#include <string>

#include "foundation/log/KXLog.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Files.h"
#include "web/cache/KXWCCacheVerifier.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheSource.h"

namespace kelvo {

std::shared_ptr<KXWCCacheFileManager> KXWCCacheFileManager::create() {
  return std::shared_ptr<KXWCCacheFileManager>(new KXWCCacheFileManager());
}

void KXWCCacheFileManager::startVerifyAllCache() {
  dispatchGlobalAsync([weakSelf = weak_from_this()] {
    const std::string cacheFolder = KXWCConfigCenter::shareCenter()->cachePath();
    for (const auto& record : KXWCDatabaseManager::shareManager()->queryAllCacheData()) {
      const std::optional<std::string> path =
          KXWCConfigCenter::pathBelowFolder(cacheFolder, record->targetURL().value_or(""));
      KXWCCacheVerifier(record, path).asyncVerify([weakSelf, path](const auto& source, bool valid) {
        if (valid) return;
        // A file that fails is never served again: it goes, and its record
        // at "0" makes the next update fetch it.
        if (path) (void)Files::remove(*path);
        auto refetch = source->copy();
        refetch->setVersion("0");
        (void)KXWCDatabaseManager::shareManager()->updateOrInsertCacheData(*refetch);
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto delegate = self->delegate_.lock()) delegate->cacheFileManagerCacheSourceDidVerifyFail(*self, source);
      });
    }
  });
}

void KXWCCacheFileManager::clearAllCache() {
  auto center = KXWCConfigCenter::shareCenter();
  if (auto removed = Files::remove(center->databasePath()); !removed) {
    KXLog("WebCache清除数据库错误：%s", removed.error().description.c_str());
  }
  // A run that ended inside a transaction leaves its journal: kept, the
  // next open would roll it back into the new, empty database.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const std::string leftover = center->databasePath() + suffix;
    if (!Files::exists(leftover)) continue;
    if (auto removed = Files::remove(leftover); !removed) {
      KXLog("WebCache清除数据库错误：%s", removed.error().description.c_str());
    }
  }
  // The folder itself stays, emptied: it is made again at its next use,
  // and removing an empty folder still waits for the disk to free its
  // block.
  auto emptied = KXWCConfigCenter::emptyFolder(center->cachePath(), [](const std::string&, const Error& error) {
    KXLog("WebCache文件删除错误：%s", error.description.c_str());
  });
  if (!emptied) KXLog("WebCache文件删除错误：%s", emptied.error().description.c_str());
}

}  // namespace kelvo
