#include "web/cache/KXWCCacheVersionController.h"

#include <limits.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "foundation/log/KXLog.h"
#include "platform/foundation/Files.h"
#include "web/cache/KXWCCacheError.h"
#include "web/cache/KXWCCachePathParser.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheConfig.h"
#include "web/cache/KXWebLocalCacheSource.h"
#include "web/cache/KXWebLocalCacheSourceList.h"

namespace kelvo {

namespace {

constexpr const char* kExtractFailedReason = "初始压缩文件解压失败!";
constexpr const char* kIndexFailedReason = "初始缓存索引写入失败!";

// Longest entry name the file system takes as a path, and longest part of
// one between slashes.
constexpr std::size_t kMaxEntryNameLength = PATH_MAX - 1;
constexpr std::size_t kMaxEntryNamePart = NAME_MAX;

bool nameFitsFileSystem(const std::string& name) {
  if (name.size() > kMaxEntryNameLength) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (end - start > kMaxEntryNamePart) return false;
    start = end + 1;
  }
  return true;
}

// Writes the archive's current entry below `cacheFolder`. A folder entry
// only makes the folder. Fails for a name that has no safe path there, a
// name the file system could not hold, an entry larger than the
// configuration allows (told by its header or found while inflating), or
// one that would take `written` past the cache's cap.
bool extractCurrentEntry(unzFile zip, const std::string& cacheFolder, const KXWebLocalCacheConfig& limits,
                         std::uint64_t& written) {
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  // Read at its real length: a name is not cut to a buffer nor read past one.
  if (info.size_filename == 0 || info.size_filename > kMaxEntryNameLength) {
    KXLog("KXWebLocalCache Error: 压缩文件条目名称过长 (%lu)", static_cast<unsigned long>(info.size_filename));
    return false;
  }
  std::string entry(info.size_filename, '\0');
  if (unzGetCurrentFileInfo64(zip, &info, entry.data(), static_cast<uLong>(entry.size()), nullptr, 0, nullptr, 0) !=
      UNZ_OK) {
    return false;
  }
  if (entry.find('\0') != std::string::npos || !nameFitsFileSystem(entry)) {
    KXLog("KXWebLocalCache Error: 压缩文件条目名称无效");
    return false;
  }
  const bool isFolder = !entry.empty() && entry.back() == '/';
  if (isFolder) entry.pop_back();
  // The same rule as a downloaded file's target: an entry that would leave
  // the cache folder has no path.
  const std::optional<std::string> relative = KXWCCachePathParser::pathComponentFromURL(entry);
  if (!relative || *relative != entry) return false;
  const std::string path = cacheFolder + "/" + *relative;
  if (isFolder) return Files::createDirectory(path).ok();

  // Refused before it is inflated: the header's size is checked first, the
  // bytes themselves as they come (a header may understate them).
  const std::uint64_t entryCap = limits.maxEntryBytes();
  const std::uint64_t roomLeft = limits.maxCacheBytes() > written ? limits.maxCacheBytes() - written : 0;
  const std::uint64_t allowed = std::min(entryCap, roomLeft);
  if (info.uncompressed_size > allowed) {
    KXLog("KXWebLocalCache Error: 压缩文件条目 %s 过大 (%llu 字节)", entry.c_str(),
          static_cast<unsigned long long>(info.uncompressed_size));
    return false;
  }
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  Bytes data;
  std::vector<std::uint8_t> buffer(64 * 1024);
  int read = 0;
  while ((read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
    if (data.size() + static_cast<std::size_t>(read) > allowed) {
      KXLog("KXWebLocalCache Error: 压缩文件条目 %s 过大", entry.c_str());
      unzCloseCurrentFile(zip);
      return false;
    }
    data.insert(data.end(), buffer.begin(), buffer.begin() + read);
  }
  // A close error reports a CRC that does not match the data read.
  const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
  if (read < 0 || !closed) return false;
  written += data.size();
  // A copy of the bundle's package: a file a power loss cut is found by the
  // start-up check of every file's digest and fetched again.
  return Files::writeCacheFile(path, data).ok();
}

// The bytes of the files below `folder`.
std::uint64_t folderBytes(const std::string& folder) {
  std::uint64_t total = 0;
  if (auto entries = Files::listRecursive(folder)) {
    for (const auto& entry : *entries) {
      if (!entry.isDirectory) total += entry.size;
    }
  }
  return total;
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
  auto emptied = KXWCConfigCenter::emptyFolder(cacheFolder, [](const std::string& name, const Error& error) {
    KXLog("KXWebLocalCache Waring: 删除文件：%s 失败， %s", name.c_str(), error.description.c_str());
  });
  if (!emptied) {
    KXLog("KXWebLocalCache Error: 清除缓存失败，原因 -- %s", emptied.error().description.c_str());
    unzClose(zip);
    return KXWCCacheError::make(KXWCCacheError::kGeneral, "旧缓存清除失败！");
  }
  const auto limits = KXWCConfigCenter::shareCenter()->limits();
  std::uint64_t written = 0;
  int step = unzGoToFirstFile(zip);
  while (step == UNZ_OK) {
    if (!extractCurrentEntry(zip, cacheFolder, *limits, written)) break;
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
  workQueue_.async([this, list, completion = std::move(completion)] { complete(completion, runUpdate(list)); });
}

std::optional<Error> KXWCCacheVersionController::runUpdate(const KXWebLocalCacheSourceList& list) {
  const auto limits = KXWCConfigCenter::shareCenter()->limits();
  // Checked before anything changes: a list the cache could never hold
  // leaves the installed version and its files as they are.
  if (list.sources().size() > limits->maxPackageCount()) {
    KXLog("KXWebLocalCache Error: 资源列表有 %zu 个文件，超过上限 %zu，更新停止", list.sources().size(),
          limits->maxPackageCount());
    return KXWCCacheError::make(KXWCCacheError::kOverLimit, KXWCCacheError::kOverLimitReason);
  }
  auto database = KXWCDatabaseManager::shareManager();
  const bool sameVersion = database->queryCurrentDatabaseVersion() == list.version();
  if (!sameVersion) database->updateDatabaseVersion(list.version());
  allSuccess_ = true;
  auto space = std::make_shared<KXWCCacheSpace>(folderBytes(KXWCConfigCenter::shareCenter()->cachePath()),
                                                limits->maxCacheBytes());
  for (const auto& source : list.sources()) {
    if (!source) continue;
    if (sameVersion && source->targetURL()) {
      auto record = database->queryCacheData(*source->targetURL());
      if (record && source->version() && record->version() == source->version()) continue;
    }
    auto updater = std::make_shared<KXWCCacheUpdater>(source, space);
    updater->setDelegate(weak_from_this());
    updateQueue_.addOperation(std::move(updater));
  }
  updateQueue_.waitUntilAllOperationsAreFinished();
  if (space->closed()) {
    KXLog("KXWebLocalCache Error: 缓存超过容量上限 %llu 字节，更新停止",
          static_cast<unsigned long long>(limits->maxCacheBytes()));
    return KXWCCacheError::make(KXWCCacheError::kOverLimit, KXWCCacheError::kOverLimitReason);
  }
  if (!allSuccess_.load()) {
    return KXWCCacheError::make(KXWCCacheError::kUpdateIncomplete, KXWCCacheError::kUpdateIncompleteReason);
  }
  return std::nullopt;
}

void KXWCCacheVersionController::removeLeftovers() {
  workQueue_.async([] {
    const std::string cacheFolder = KXWCConfigCenter::shareCenter()->cachePath();
    auto database = KXWCDatabaseManager::shareManager();
    // Without a content version no install finished: the next update
    // fetches everything, and only half-written files are known to be
    // waste.
    const bool installed = database->queryCurrentDatabaseVersion() != 0;
    std::set<std::string> recorded;
    for (const auto& record : database->queryAllCacheData()) {
      if (auto path = KXWCConfigCenter::pathBelowFolder(cacheFolder, record->targetURL().value_or(""))) {
        recorded.insert(*path);
      }
    }
    auto entries = Files::listRecursive(cacheFolder);
    if (!entries) return;
    std::size_t temporaries = 0;
    std::size_t orphans = 0;
    for (const auto& entry : *entries) {
      if (entry.isDirectory) continue;
      const bool temporary = entry.path.find(".tmp-") != std::string::npos &&
                             Files::removeLeftoverTemporaryFiles(entry.path.substr(0, entry.path.rfind(".tmp-"))) > 0;
      if (temporary) {
        ++temporaries;
      } else if (installed && !recorded.contains(entry.path) && Files::exists(entry.path)) {
        // A file whose record a version change dropped is never served.
        if (Files::remove(entry.path)) ++orphans;
      }
    }
    if (temporaries + orphans > 0) {
      KXLog("KXWebLocalCache: removed %zu unfinished downloads and %zu files without a record", temporaries, orphans);
    }
  });
}

void KXWCCacheVersionController::cacheUpdaterDidFail(KXWCCacheUpdater& updater, const Error& error) {
  allSuccess_ = false;
  if (error.domain == KXWCCacheError::kDomain && error.code == KXWCCacheError::kDigestMismatch) {
    if (auto delegate = delegate_.lock()) delegate->cacheVersionControllerCacheSourceDidVerifyFail(*this, updater.cacheSource());
  }
}

}  // namespace kelvo
