#include "web/cache/KXWCCacheVersionController.h"

#include <minizip/unzip.h>

#include <utility>
#include <vector>

#include "foundation/log/KXLog.h"
#include "platform/foundation/Files.h"
#include "web/cache/KXWCCacheError.h"
#include "web/cache/KXWCCachePathParser.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheSource.h"
#include "web/cache/KXWebLocalCacheSourceList.h"

namespace kelvo {

namespace {

constexpr const char* kExtractFailedReason = "初始压缩文件解压失败!";
constexpr const char* kIndexFailedReason = "初始缓存索引写入失败!";

// Writes the archive's current entry below `cacheFolder`. A folder entry
// only makes the folder. Fails for a name that has no safe path there.
bool extractCurrentEntry(unzFile zip, const std::string& cacheFolder) {
  unz_file_info64 info{};
  char name[4096];
  if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  std::string entry(name);
  const bool isFolder = !entry.empty() && entry.back() == '/';
  if (isFolder) entry.pop_back();
  // The same rule as a downloaded file's target: an entry that would leave
  // the cache folder has no path.
  const std::optional<std::string> relative = KXWCCachePathParser::pathComponentFromURL(entry);
  if (!relative || *relative != entry) return false;
  const std::string path = cacheFolder + "/" + *relative;
  if (isFolder) return Files::createDirectory(path).ok();

  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  Bytes data;
  std::vector<std::uint8_t> buffer(64 * 1024);
  int read = 0;
  while ((read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
    data.insert(data.end(), buffer.begin(), buffer.begin() + read);
  }
  // A close error reports a CRC that does not match the data read.
  const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
  if (read < 0 || !closed) return false;
  return Files::writeAtomically(path, data).ok();
}

}  // namespace

std::shared_ptr<KXWCCacheVersionController> KXWCCacheVersionController::create() {
  return std::shared_ptr<KXWCCacheVersionController>(new KXWCCacheVersionController());
}

KXWCCacheVersionController::KXWCCacheVersionController() : workQueue_("KXWCCacheVersionController Work Queue") {
  updateQueue_.setMaxConcurrentOperationCount(kMaxConcurrentDownloads);
}

void KXWCCacheVersionController::complete(Completion completion, std::optional<Error> error) {
  dispatchMainAsync([completion = std::move(completion), error = std::move(error)] {
    if (completion) completion(!error.has_value(), error);
  });
}

void KXWCCacheVersionController::loadInitialCache(const KXWebLocalCacheSourceList& list, const std::string& zipFile,
                                                  Completion completion) {
  workQueue_.async([list, zipFile, completion = std::move(completion)] {
    complete(completion, installInitialCache(list, zipFile));
  });
}

std::optional<Error> KXWCCacheVersionController::installInitialCache(const KXWebLocalCacheSourceList& list,
                                                                     const std::string& zipFile) {
  unzFile zip = unzOpen64(zipFile.c_str());
  if (!zip) {
    KXLog("KXWebLocalCache Error: 初始压缩文件打开失败!");
    return KXWCCacheError::make(KXWCCacheError::kGeneral, "压缩文件打开失败！");
  }
  const std::string cacheFolder = KXWCConfigCenter::shareCenter()->cachePath();
  auto names = Files::listNames(cacheFolder);
  if (!names) {
    KXLog("KXWebLocalCache Error: 清除缓存失败，原因 -- %s", names.error().description.c_str());
    unzClose(zip);
    return KXWCCacheError::make(KXWCCacheError::kGeneral, "旧缓存清除失败！");
  }
  for (const std::string& name : *names) {
    if (auto removed = Files::remove(cacheFolder + "/" + name); !removed) {
      KXLog("KXWebLocalCache Waring: 删除文件：%s 失败， %s", name.c_str(), removed.error().description.c_str());
    }
  }
  int step = unzGoToFirstFile(zip);
  while (step == UNZ_OK) {
    if (!extractCurrentEntry(zip, cacheFolder)) break;
    step = unzGoToNextFile(zip);
  }
  unzClose(zip);
  if (step != UNZ_END_OF_LIST_OF_FILE) {
    KXLog("KXWebLocalCache Error: 初始压缩文件解压失败!");
    return KXWCCacheError::make(KXWCCacheError::kGeneral, kExtractFailedReason);
  }
  if (!KXWCDatabaseManager::shareManager()->installCacheData(list.version(), list.sources())) {
    KXLog("KXWebLocalCache Error: 初始缓存索引写入失败!");
    return KXWCCacheError::make(KXWCCacheError::kGeneral, kIndexFailedReason);
  }
  return std::nullopt;
}

void KXWCCacheVersionController::updateIfNeed(const KXWebLocalCacheSourceList& list, Completion completion) {
  // `this` is safe here: destroying the controller first runs the work
  // still queued. A strong capture could make the work queue's own thread
  // drop the last reference and destroy the queue it runs on.
  workQueue_.async([this, list, completion = std::move(completion)] {
    runUpdate(list);
    std::optional<Error> error;
    if (!allSuccess_.load()) {
      error = KXWCCacheError::make(KXWCCacheError::kUpdateIncomplete, KXWCCacheError::kUpdateIncompleteReason);
    }
    complete(completion, std::move(error));
  });
}

void KXWCCacheVersionController::runUpdate(const KXWebLocalCacheSourceList& list) {
  auto database = KXWCDatabaseManager::shareManager();
  const bool sameVersion = database->queryCurrentDatabaseVersion() == list.version();
  if (!sameVersion) database->updateDatabaseVersion(list.version());
  allSuccess_ = true;
  for (const auto& source : list.sources()) {
    if (!source) continue;
    if (sameVersion && source->targetURL()) {
      auto record = database->queryCacheData(*source->targetURL());
      if (record && source->version() && record->version() == source->version()) continue;
    }
    auto updater = std::make_shared<KXWCCacheUpdater>(source);
    updater->setDelegate(weak_from_this());
    updateQueue_.addOperation(std::move(updater));
  }
  updateQueue_.waitUntilAllOperationsAreFinished();
}

void KXWCCacheVersionController::cacheUpdaterDidFail(KXWCCacheUpdater& updater, const Error& error) {
  allSuccess_ = false;
  if (error.domain == KXWCCacheError::kDomain && error.code == KXWCCacheError::kDigestMismatch) {
    if (auto delegate = delegate_.lock()) delegate->cacheVersionControllerCacheSourceDidVerifyFail(*this, updater.cacheSource());
  }
}

}  // namespace kelvo
