#include "web/cache/KXWCCacheVerifier.h"

#include <utility>

#include "foundation/log/KXLog.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Text.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWebLocalCacheSource.h"

namespace kelvo {

std::optional<std::string> fileMD5HashCreateWithPath(const std::string& path, std::size_t chunkSize) {
  return Digest::md5HexOfFile(path, chunkSize);
}

KXWCCacheVerifier::KXWCCacheVerifier(std::shared_ptr<KXWebLocalCacheSource> source,
                                     std::optional<std::string> localPath)
    : cacheSource_(std::move(source)), localPath_(std::move(localPath)) {}

bool KXWCCacheVerifier::syncVerify() const {
  if (!cacheSource_) return false;
  std::optional<std::string> path = localPath_;
  if (!path && cacheSource_->targetURL()) {
    path = KXWCConfigCenter::shareCenter()->cachePathFromURL(*cacheSource_->targetURL(), false);
  }
  const std::string sourceURL = cacheSource_->sourceURL().value_or("");
  const std::string expected = cacheSource_->md5().value_or("");
  std::optional<std::string> digest = path ? fileMD5HashCreateWithPath(*path, 8192) : std::nullopt;
  if (!digest) {
    KXLog("MD5验证无效，资源：%s， 线上：%s，本地：文件无法读取", sourceURL.c_str(), expected.c_str());
    return false;
  }
  if (Text::lowercase(*digest) != Text::lowercase(expected)) {
    KXLog("MD5验证无效，资源：%s， 线上：%s，本地：%s", sourceURL.c_str(), expected.c_str(), digest->c_str());
    return false;
  }
  return true;
}

void KXWCCacheVerifier::asyncVerify(Completion completion) const {
  dispatchGlobalAsync([verifier = *this, completion = std::move(completion)] {
    const bool valid = verifier.syncVerify();
    if (completion) completion(verifier.cacheSource_, valid);
  });
}

}  // namespace kelvo
