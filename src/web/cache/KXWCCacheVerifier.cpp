/*
 * Checks a cached file against the digest its package carries. syncVerify picks the file (the
 * given local path, else the cache path of the package's target, with no folders created), hashes
 * it in 8192-byte chunks and compares the result with the expected digest, ignoring letter case.
 * asyncVerify copies the verifier into a block on a global queue and runs the same check there, so
 * the caller's object need not outlive the check.
 */
#include "web/cache/KXWCCacheVerifier.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "foundation/log/KXLog.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Dispatch.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWebLocalCacheSource.h"

namespace kelvo {

namespace {

// Digests are hexadecimal, so ASCII case folding is all the comparison
// needs; it runs once per cached file at every start-up.
bool equalsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  // The size test runs first, so std::equal never reads past the end of `b`; "9E1A" and "9e1a"
  // compare equal, and "9e1" and "9e1a" do not.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<std::string> fileMD5HashCreateWithPath(const std::string& path, std::size_t chunkSize) {
  return Digest::md5HexOfFile(path, chunkSize);
}

KXWCCacheVerifier::KXWCCacheVerifier(std::shared_ptr<KXWebLocalCacheSource> source,
                                     std::optional<std::string> localPath)
    : cacheSource_(std::move(source)), localPath_(std::move(localPath)) {}

bool KXWCCacheVerifier::syncVerify() const {
  if (!cacheSource_) return false;
  std::optional<std::string> path = localPath_;
  // With no local path and no target address, `path` stays empty and the check below fails as an
  // unreadable file.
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
  if (!equalsIgnoringAsciiCase(*digest, expected)) {
    KXLog("MD5验证无效，资源：%s， 线上：%s，本地：%s", sourceURL.c_str(), expected.c_str(), digest->c_str());
    return false;
  }
  return true;
}

void KXWCCacheVerifier::asyncVerify(Completion completion) const {
  // The copy of `*this` carries its own reference to the package, so the source stays alive until
  // the completion has run.
  dispatchGlobalAsync([verifier = *this, completion = std::move(completion)] {
    const bool valid = verifier.syncVerify();
    if (completion) completion(verifier.cacheSource_, valid);
  });
}

}  // namespace kelvo
