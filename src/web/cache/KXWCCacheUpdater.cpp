#include "web/cache/KXWCCacheUpdater.h"

#include <optional>
#include <string>

#include "foundation/log/KXLog.h"
#include "platform/foundation/Files.h"
#include "platform/net/URLContents.h"
#include "platform/net/URLError.h"
#include "web/cache/KXWCCacheError.h"
#include "web/cache/KXWCCacheVerifier.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWCDatabaseManager.h"
#include "web/cache/KXWebLocalCacheSource.h"

namespace kelvo {

namespace {

// The source address with the version as a query item; "&" when the
// address already has a query, so it keeps a single "?".
std::string downloadAddress(const std::string& sourceURL, const std::optional<std::string>& version) {
  const std::string base = sourceURL.substr(0, sourceURL.find('#'));
  const char* separator = base.find('?') == std::string::npos ? "?" : "&";
  return base + separator + "v=" + version.value_or("123");
}

}  // namespace

bool KXWCCacheSpace::take(std::uint64_t replaced, std::uint64_t added) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  const std::uint64_t after = (used_ > replaced ? used_ - replaced : 0) + added;
  if (after > cap_) {
    closed_ = true;
    return false;
  }
  used_ = after;
  return true;
}

bool KXWCCacheSpace::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

void KXWCCacheUpdater::fail(const Error& error) {
  if (auto delegate = delegate_.lock()) delegate->cacheUpdaterDidFail(*this, error);
}

void KXWCCacheUpdater::startUpdate() {
  const KXWebLocalCacheSource& source = *cacheSource_;
  const std::string sourceURL = source.sourceURL().value_or("");
  if (!source.targetURL() || !source.sourceURL()) {
    KXLog("KXWebLocalCache Error: 缓存文件 “%s” 下载失败！错误：%s", sourceURL.c_str(), "no address");
    fail(makeError(URLError::kDomain, URLError::kBadURL, "no address"));
    return;
  }
  const std::string targetURL = *source.targetURL();
  if (space_ && space_->closed()) {
    fail(KXWCCacheError::make(KXWCCacheError::kOverLimit, KXWCCacheError::kOverLimitReason));
    return;
  }

  URLContents::SynchronousResponse response =
      URLContents::sendSynchronousRequest(downloadAddress(sourceURL, source.version()), kTimeoutSeconds);
  if (response.error) {
    KXLog("KXWebLocalCache Error: 缓存文件 “%s” 下载失败！错误：%s", sourceURL.c_str(),
          response.error->description.c_str());
    fail(*response.error);
    return;
  }
  // Every error status fails, 400 included: an error page must never be
  // written into the cache as if it were the file.
  if (response.statusCode >= 400) {
    KXLog("KXWebLocalCache Error: 缓存文件 “%s” 下载失败！错误：%ld", sourceURL.c_str(),
          static_cast<long>(response.statusCode));
    fail(KXWCCacheError::make(response.statusCode, KXWCCacheError::kHttpStatusReason));
    return;
  }
  if (response.data.empty()) {
    KXLog("KXWebLocalCache Error: 缓存文件 “%s” 下载失败！错误：%s", sourceURL.c_str(), KXWCCacheError::kEmptyDataReason);
    fail(KXWCCacheError::make(KXWCCacheError::kGeneral, KXWCCacheError::kEmptyDataReason));
    return;
  }

  // A target whose path would leave the cache folder has no path at all,
  // and fails here as a write failure.
  const std::optional<std::string> path = KXWCConfigCenter::shareCenter()->cachePathFromURL(targetURL, true);
  if (path && space_) {
    const auto old = Files::attributes(*path);
    const std::uint64_t replaced = old && !old->isDirectory ? old->size : 0;
    if (!space_->take(replaced, response.data.size())) {
      KXLog("KXWebLocalCache Error: 缓存文件 “%s” 超出缓存容量，更新停止", sourceURL.c_str());
      fail(KXWCCacheError::make(KXWCCacheError::kOverLimit, KXWCCacheError::kOverLimitReason));
      return;
    }
  }
  if (!path || !Files::writeCacheFile(*path, response.data)) {
    KXLog("KXWebLocalCache Error: 缓存文件 “%s” 写入失败！", sourceURL.c_str());
    fail(KXWCCacheError::make(response.statusCode, KXWCCacheError::kWriteFailedReason));
    return;
  }

  const bool valid = KXWCCacheVerifier(cacheSource_, path).syncVerify();
  auto record = source.copy();
  if (!valid) {
    // The bad file goes at once so that it is never served; the record
    // stays at "0" so the next update fetches the file again.
    (void)Files::remove(*path);
    record->setVersion("0");
  }
  const bool recorded = KXWCDatabaseManager::shareManager()->updateOrInsertCacheData(*record);
  if (!valid) {
    fail(KXWCCacheError::make(KXWCCacheError::kDigestMismatch, KXWCCacheError::kDigestMismatchReason));
    return;
  }
  if (!recorded) {
    fail(KXWCCacheError::make(response.statusCode, KXWCCacheError::kWriteFailedReason));
    return;
  }
  if (auto delegate = delegate_.lock()) delegate->cacheUpdaterDidFinish(*this);
}

}  // namespace kelvo
